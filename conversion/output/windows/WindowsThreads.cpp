#include "conversion/output/Threads.h"

#include <bit>

#include <windows.h>

namespace foldwright {

unsigned AvailableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != 0) {
        return static_cast<unsigned>(std::popcount(process));
    }
    return std::thread::hardware_concurrency();
}

// Windows gives no such count short of its performance counters.
std::optional<unsigned> RunnableThreads() {
    return std::nullopt;
}

// Nor this one.
std::optional<unsigned> RunnableThreadsOnAvailableProcessors() {
    return std::nullopt;
}

// Windows keeps no such count where a program can read it.
std::optional<std::chrono::nanoseconds> TimeWaitedForAProcessor() {
    return std::nullopt;
}

// Windows has no signals: Ctrl+C and its kin come to a thread that the system starts.
std::thread StartWithoutInterruptions(std::function<void()> body) {
    return std::thread(std::move(body));
}

}  // namespace foldwright

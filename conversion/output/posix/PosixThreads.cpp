#include "conversion/output/Threads.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace foldwright {

unsigned AvailableProcessors() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    return std::thread::hardware_concurrency();
}

#ifdef __linux__
namespace {

// The number that follows the first `skip` blanks of a one-line file of the system's, such as
// /proc/loadavg ("0.50 0.40 0.30 2/345 6789"); nothing if the file or the number is missing.
template <typename Number>
std::optional<Number> NumberInSystemFile(const char* path, int skip) {
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    char text[128];
    const ssize_t size = ::read(file, text, sizeof text);
    ::close(file);
    const char* at = text;
    const char* const end = text + std::max<ssize_t>(size, 0);
    for (int blank = 0; blank < skip && at != end; ++blank) {
        at = std::find(at, end, ' ');
        at += at != end ? 1 : 0;
    }
    Number number{};
    if (at == end || std::from_chars(at, end, number).ec != std::errc()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace
#endif

// Linux gives it in its load average file as the fourth field's first number.
std::optional<unsigned> RunnableThreads() {
#ifdef __linux__
    return NumberInSystemFile<unsigned>("/proc/loadavg", 3);
#else
    return std::nullopt;
#endif
}

// Linux keeps it per thread, in nanoseconds, as the second of the three numbers in the thread's
// schedstat file.
std::optional<std::chrono::nanoseconds> TimeWaitedForAProcessor() {
#ifdef __linux__
    if (const auto waited = NumberInSystemFile<long long>("/proc/thread-self/schedstat", 1)) {
        return std::chrono::nanoseconds(*waited);
    }
#endif
    return std::nullopt;
}

// A new thread inherits the mask of the thread that starts it, so the signals are blocked
// around its start: there is no moment at which it could take one.
std::thread StartWithoutInterruptions(std::function<void()> body) {
    sigset_t interruptions;
    sigemptyset(&interruptions);
    sigaddset(&interruptions, SIGINT);
    sigaddset(&interruptions, SIGTERM);
    sigaddset(&interruptions, SIGHUP);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &previous);
    std::thread thread;
    try {
        thread = std::thread(std::move(body));
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace foldwright

#include "conversion/Threads.h"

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

// Linux gives it in its load average file as the fourth field's first number: "0.50 0.40 0.30
// 2/345 6789".
std::optional<unsigned> RunnableThreads() {
#ifdef __linux__
    const int file = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    char text[128];
    const ssize_t size = ::read(file, text, sizeof text);
    ::close(file);
    const char* at = text;
    const char* const end = text + std::max<ssize_t>(size, 0);
    for (int field = 0; field < 3 && at != end; ++field) {
        at = std::find(at, end, ' ');
        at += at != end ? 1 : 0;
    }
    unsigned runnable = 0;
    if (at == end || std::from_chars(at, end, runnable).ec != std::errc()) {
        return std::nullopt;
    }
    return runnable;
#else
    return std::nullopt;
#endif
}

// Linux keeps it per thread as the second of three numbers in its schedstat file, in
// nanoseconds.
std::optional<std::chrono::nanoseconds> TimeWaitedForAProcessor() {
#ifdef __linux__
    const int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    char text[96];
    const ssize_t size = ::read(file, text, sizeof text);
    ::close(file);
    const char* const end = text + std::max<ssize_t>(size, 0);
    const char* const at = std::find(static_cast<const char*>(text), end, ' ');
    long long waited = 0;
    if (at == end || std::from_chars(at + 1, end, waited).ec != std::errc()) {
        return std::nullopt;
    }
    return std::chrono::nanoseconds(waited);
#else
    return std::nullopt;
#endif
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

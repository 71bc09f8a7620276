#include "conversion/Threads.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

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

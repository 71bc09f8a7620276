#include "conversion/output/Threads.h"
#include "conversion/output/posix/ThreadStat.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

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

// The state is the third field, the processor the 39th. The second, the name, is in
// parentheses and may hold blanks and parentheses of its own, so the fields are counted from the
// last closing parenthesis.
std::optional<unsigned> ProcessorOfRunnableThread(std::string_view stat) {
    const std::size_t nameEnd = stat.rfind(") ");
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size() ||
        stat[nameEnd + 2] != 'R') {
        return std::nullopt;
    }
    const char* const end = stat.data() + stat.size();
    const char* next = stat.data() + nameEnd + 2;
    for (int field = 3; field < 39 && next != end; ++field) {
        next = std::find(next, end, ' ');
        next += next != end ? 1 : 0;
    }
    unsigned processor = 0;
    if (std::from_chars(next, end, processor).ec != std::errc()) {
        return std::nullopt;
    }
    return processor;
}

#ifdef __linux__
namespace {

// Calls `visit` with the name of each entry of the folder `path` (relative to `at`) that is a
// number: the processes of /proc, the threads of a process's task folder.
template <typename Visit>
void ForEachNumberedEntry(int at, const char* path, Visit visit) {
    const int folder = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    DIR* const entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
            visit(::dirfd(entries), entry->d_name);
        }
    }
    ::closedir(entries);
}

// Whether the thread whose stat file is `path` (relative to `at`) runs or waits to run on a
// processor of `allowed`.
bool RunnableOn(int at, const char* path, const cpu_set_t& allowed) {
    const int file = ::openat(at, path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    char text[1024];
    const ssize_t size = ::read(file, text, sizeof text);
    ::close(file);
    const auto processor = ProcessorOfRunnableThread(
        std::string_view(text, static_cast<std::size_t>(std::max<ssize_t>(size, 0))));
    return processor && *processor < CPU_SETSIZE && CPU_ISSET(*processor, &allowed);
}

}  // namespace
#endif

// Linux says of each thread whether it runs or waits to run, and on which processor; there is
// no count per processor, so every thread of the machine is looked at (a few milliseconds).
std::optional<unsigned> RunnableThreadsOnAvailableProcessors() {
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    unsigned runnable = 0;
    ForEachNumberedEntry(AT_FDCWD, "/proc", [&](int proc, const char* process) {
        char tasks[sizeof dirent::d_name + 8];
        std::snprintf(tasks, sizeof tasks, "%s/task", process);
        ForEachNumberedEntry(proc, tasks, [&](int threads, const char* thread) {
            char stat[sizeof dirent::d_name + 8];
            std::snprintf(stat, sizeof stat, "%s/stat", thread);
            runnable += RunnableOn(threads, stat, allowed) ? 1u : 0u;
        });
    });
    return runnable > 0 ? std::optional(runnable) : std::nullopt;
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

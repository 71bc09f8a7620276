#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

#include "cli/InterruptHandlers.h"

namespace foldwright::cli {

namespace {

constexpr std::array<int, 3> Interruptions{SIGINT, SIGTERM, SIGHUP};

// What the handler writes and removes; set before the handler is armed, and only read by it.
const char* armedMessage = nullptr;
std::size_t armedLength = 0;
std::atomic<const char*> armedRemoval = nullptr;
// Set by the first interruption to reach the handler, on whichever thread: interruptions come
// in pairs (timeout(1) signals the program and then its group), and one notice is enough.
std::atomic_flag told;
std::array<struct sigaction, Interruptions.size()> previousActions{};
sigset_t maskBeforeHold{};

sigset_t InterruptionSet() {
    sigset_t set{};
    sigemptyset(&set);
    for (const int signal : Interruptions) {
        sigaddset(&set, signal);
    }
    return set;
}
struct sigaction previousFileSizeAction {};

void SetAction(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void WriteNotice() {
    for (std::size_t written = 0; written < armedLength;) {
        const ssize_t count = ::write(STDERR_FILENO, armedMessage + written, armedLength - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
}

// Ends the program by `signal`'s default action, whatever came since. The other interruptions
// are ignored from now on rather than given their default back: one taken on another thread
// would end the program by itself, and a copy already waiting here is dropped (let through
// together, the lowest-numbered would go first). `signal` is raised again while this handler
// blocks it, then let through alone.
void EndBy(int signal) {
    for (const int other : Interruptions) {
        if (other != signal) {
            SetAction(other, SIG_IGN);
        }
    }
    SetAction(signal, SIG_DFL);
    ::raise(signal);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void WriteNoticeAndEnd(int signal) {
    // Only async-signal-safe calls. A later interruption finds the handler still in place (a
    // default action restored at delivery would let a second copy end the program before the
    // notice is out); on this thread it waits in the handler's mask, on another it returns and
    // leaves the end to the first.
    if (told.test_and_set()) {
        return;
    }
    if (const char* removal = armedRemoval.load(); removal != nullptr) {
        ::unlink(removal);
    }
    WriteNotice();
    EndBy(signal);
}

}  // namespace

bool ArmInterruptHandlers(std::string_view message) {
    armedMessage = message.data();
    armedLength = message.size();
    told.clear();
    struct sigaction action {};
    action.sa_handler = WriteNoticeAndEnd;
    // A later interruption that returns from the handler on another thread must not cut that
    // thread's call short.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // One interruption speaks: the others wait until the first has ended the program.
    for (const int signal : Interruptions) {
        sigaddset(&action.sa_mask, signal);
    }
    for (std::size_t i = 0; i < Interruptions.size(); ++i) {
        ::sigaction(Interruptions[i], nullptr, &previousActions[i]);
        // A signal that the program was started to ignore (nohup) stays ignored.
        if (previousActions[i].sa_handler != SIG_IGN) {
            ::sigaction(Interruptions[i], &action, nullptr);
        }
    }
    // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG, which the conversion
    // reports with the save file as incomplete; SIGXFSZ would end the program without a word.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousFileSizeAction);
    return true;
}

void DisarmInterruptHandlers() {
    armedRemoval = nullptr;
    for (std::size_t i = 0; i < Interruptions.size(); ++i) {
        ::sigaction(Interruptions[i], &previousActions[i], nullptr);
    }
    ::sigaction(SIGXFSZ, &previousFileSizeAction, nullptr);
}

void RemoveAtInterruption(std::string_view path) {
    armedRemoval = path.empty() ? nullptr : path.data();
}

// Only the converting thread takes interruptions: the writing thread starts with them blocked.
void HoldInterruptions() {
    const sigset_t interruptions = InterruptionSet();
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &maskBeforeHold);
}

void ReleaseInterruptions() {
    ::pthread_sigmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace foldwright::cli

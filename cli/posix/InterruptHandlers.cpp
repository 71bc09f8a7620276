#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "cli/InterruptHandlers.h"

namespace foldwright::cli {

namespace {

constexpr std::array<int, 3> Interruptions{SIGINT, SIGTERM, SIGHUP};

// What the handler writes; set before the handler is armed, and only read by it.
const char* armedMessage = nullptr;
std::size_t armedLength = 0;
std::array<struct sigaction, Interruptions.size()> previousActions{};
struct sigaction previousFileSizeAction {};

extern "C" void WriteNoticeAndEnd(int signal) {
    // Only async-signal-safe calls: write, then the default action of the signal itself. The
    // handler was reset to the default on entry, and the signal is blocked until it returns.
    for (std::size_t written = 0; written < armedLength;) {
        const ssize_t count = ::write(STDERR_FILENO, armedMessage + written, armedLength - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    ::raise(signal);
}

}  // namespace

bool ArmInterruptHandlers(std::string_view message) {
    armedMessage = message.data();
    armedLength = message.size();
    struct sigaction action {};
    action.sa_handler = WriteNoticeAndEnd;
    action.sa_flags = static_cast<int>(SA_RESETHAND);  // glibc spells it as an unsigned value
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
    for (std::size_t i = 0; i < Interruptions.size(); ++i) {
        ::sigaction(Interruptions[i], &previousActions[i], nullptr);
    }
    ::sigaction(SIGXFSZ, &previousFileSizeAction, nullptr);
}

}  // namespace foldwright::cli

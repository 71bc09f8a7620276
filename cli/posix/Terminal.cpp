#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

#include "cli/Terminal.h"

namespace foldwright::cli {

bool StandardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

int StandardErrorColumns() {
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

namespace {

// One terminal, whatever node names it: the device numbers match.
bool IsStandardErrorTerminal(const struct stat& other) {
    struct stat error {};
    return StandardErrorIsTerminal() && ::fstat(STDERR_FILENO, &error) == 0 &&
           S_ISCHR(other.st_mode) && other.st_rdev == error.st_rdev;
}

// /dev/tty is the controlling terminal under a device number of its own; standard error is that
// terminal when it knows the program's foreground group.
bool IsControllingTerminalOnStandardError(const struct stat& other) {
    return S_ISCHR(other.st_mode) && other.st_rdev == makedev(5, 0) && StandardErrorIsTerminal() &&
           ::tcgetpgrp(STDERR_FILENO) != -1;
}

}  // namespace

bool StandardOutputIsStandardErrorTerminal() {
    struct stat output {};
    return ::fstat(STDOUT_FILENO, &output) == 0 && IsStandardErrorTerminal(output);
}

bool IsStandardErrorTerminal(const std::string& path) {
    struct stat named {};
    return ::stat(path.c_str(), &named) == 0 &&
           (IsStandardErrorTerminal(named) || IsControllingTerminalOnStandardError(named));
}

std::unique_ptr<std::istream> OpenControllingTerminal() {
    auto terminal = std::make_unique<std::ifstream>("/dev/tty");
    if (!terminal->is_open()) {
        return nullptr;
    }
    return terminal;
}

}  // namespace foldwright::cli

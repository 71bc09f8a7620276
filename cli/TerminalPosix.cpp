/*
 * Tells with isatty whether standard input and standard error are terminals, and opens /dev/tty as
 * a stream of its own, or gives null when that fails.
 */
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

std::unique_ptr<std::istream> OpenControllingTerminal() {
    auto terminal = std::make_unique<std::ifstream>("/dev/tty");
    if (!terminal->is_open()) {
        return nullptr;
    }
    return terminal;
}

}  // namespace foldwright::cli

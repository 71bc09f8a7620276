#include <fstream>

#include <windows.h>

#include "cli/Terminal.h"

namespace foldwright::cli {

namespace {

bool IsConsole(DWORD stream, DWORD& mode) {
    return GetConsoleMode(GetStdHandle(stream), &mode) != FALSE;
}

}  // namespace

bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return IsConsole(STD_INPUT_HANDLE, mode);
}

// The progress line redraws itself with terminal sequences, which a console understands once
// it is asked to; an older console that cannot gets no progress line.
bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    if (!IsConsole(STD_ERROR_HANDLE, mode)) {
        return false;
    }
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE),
                          mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != FALSE;
}

std::unique_ptr<std::istream> OpenControllingTerminal() {
    auto console = std::make_unique<std::ifstream>("CONIN$");
    if (!console->is_open()) {
        return nullptr;
    }
    return console;
}

}  // namespace foldwright::cli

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

int StandardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &screen)) {
        return 0;
    }
    return screen.srWindow.Right - screen.srWindow.Left + 1;
}

// A process has one console at most: standard output shows on it when it is a console too.
bool StandardOutputIsStandardErrorTerminal() {
    DWORD mode = 0;
    return IsConsole(STD_OUTPUT_HANDLE, mode) && IsConsole(STD_ERROR_HANDLE, mode);
}

// The console's own names; other spellings of a device path are not told apart.
bool IsStandardErrorTerminal(const std::string& path) {
    std::string name = path;
    for (char& c : name) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    DWORD mode = 0;
    return IsConsole(STD_ERROR_HANDLE, mode) &&
           (name == "CON" || name == "CONOUT$" || name == "\\\\.\\CON" || name == "\\\\.\\CONOUT$");
}

std::unique_ptr<std::istream> OpenControllingTerminal() {
    auto console = std::make_unique<std::ifstream>("CONIN$");
    if (!console->is_open()) {
        return nullptr;
    }
    return console;
}

}  // namespace foldwright::cli

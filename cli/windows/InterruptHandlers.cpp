#include <atomic>
#include <string_view>

#include <windows.h>

#include "cli/InterruptHandlers.h"

namespace foldwright::cli {

namespace {

// What the handler writes; set before the handler is armed, and only read by it.
const char* armedMessage = nullptr;
DWORD armedLength = 0;
std::atomic<bool> spoken{false};
// While the new copy takes the save file's place, an event's thread waits; once the handlers
// are disarmed it leaves the end to the system's own handler.
std::atomic<bool> holding{false};
std::atomic<bool> armed{false};

// Runs on a thread of its own that the console starts for the event. It writes the notice
// once, then ends the program itself with the status that the system's own handler gives,
// rather than leave the end to whatever handler comes next: a script must never read an
// interruption as a success. A later event, on a thread of its own too, waits for the first
// to end the program: ending it at once would cut the notice short.
BOOL WINAPI WriteNoticeAndEnd(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    while (holding) {
        Sleep(10);
    }
    if (!armed) {
        return FALSE;
    }
    if (spoken.exchange(true)) {
        Sleep(INFINITE);
    }
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    for (DWORD written = 0; written < armedLength;) {
        DWORD count = 0;
        if (!WriteFile(error, armedMessage + written, armedLength - written, &count, nullptr) ||
            count == 0) {
            break;
        }
        written += count;
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

bool ArmInterruptHandlers(std::string_view message) {
    armedMessage = message.data();
    armedLength = static_cast<DWORD>(message.size());
    spoken = false;
    armed = true;
    return SetConsoleCtrlHandler(WriteNoticeAndEnd, TRUE) != FALSE;
}

void DisarmInterruptHandlers() {
    armed = false;
    SetConsoleCtrlHandler(WriteNoticeAndEnd, FALSE);
}

void RemoveAtInterruption(std::string_view) {}

void HoldInterruptions() {
    holding = true;
}

void ReleaseInterruptions() {
    holding = false;
}

}  // namespace foldwright::cli

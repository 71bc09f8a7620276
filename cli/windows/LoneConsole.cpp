/*
 * Greets a user whose program is alone on its console with no arguments, and holds the window
 * until Enter. GreetLoneConsole gathers the facts from the system, and a separate test judges them
 * without any console call. When the test fails, nothing is written or read.
 */
#include "cli/windows/LoneConsole.h"

#include <cstdio>

#include <windows.h>

namespace foldwright::cli {

namespace {

bool IsConsole(DWORD stream) {
    DWORD mode = 0;
    // The call fails for a file or pipe, which is how redirection shows.
    return GetConsoleMode(GetStdHandle(stream), &mode) != FALSE;
}

// The count alone is wanted; a longer list than the buffer holds is still counted.
unsigned long ConsoleProcesses() {
    DWORD processes[4] = {};
    return GetConsoleProcessList(processes, 4);
}

void WaitForEnter() {
    // End of input also ends the wait, so a closed stream cannot loop forever.
    for (int c = std::getc(stdin); c != '\n' && c != EOF; c = std::getc(stdin)) {
    }
}

}  // namespace

bool StartedAloneWithNothingToDo(const StartSituation& start) {
    return start.consoleProcesses == 1 && start.arguments == 0 && start.streamsOnConsole;
}

std::string LoneConsoleText() {
    return "foldwright-cli converts text files on the command line: it breaks every line that\r\n"
           "is longer than a width (70 characters unless told) at blanks.\r\n"
           "\r\n"
           "Run it from a command prompt or PowerShell; \"foldwright-cli --help\" says how.\r\n"
           "Foldwright.exe, in the same folder, is the window, where files are chosen with\r\n"
           "the mouse.\r\n"
           "\r\n"
           "Press Enter to close this window.\r\n";
}

bool GreetLoneConsole(std::size_t arguments) {
    const StartSituation start{ConsoleProcesses(), arguments,
                               IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE)};
    if (!StartedAloneWithNothingToDo(start)) {
        return false;
    }
    const std::string text = LoneConsoleText();
    // Standard output must already be binary, or text mode would turn each CR LF into CR CR LF.
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed before the wait, or buffered text could stay unseen until Enter.
    std::fflush(stdout);
    WaitForEnter();
    return true;
}

}  // namespace foldwright::cli

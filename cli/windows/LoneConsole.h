#pragma once

#include <cstddef>
#include <string>

namespace foldwright::cli {

// How the converter finds itself as it starts.
struct StartSituation {
    unsigned long consoleProcesses;  // as GetConsoleProcessList counts them; 0 without a console
    std::size_t arguments;           // after the program's name
    bool streamsOnConsole;           // standard input and output both the console
};

// Whether it was started alone on a console of its own with nothing to do, as a double-click
// in Explorer starts it: that console opened for it and closes as soon as it ends, and without
// a word it would wait there for text on standard input. From a prompt the prompt's shell
// shares the console; redirected or piped, a stream is no console; with arguments, someone
// wrote a command line. Each of those gets the converter as it always was.
bool StartedAloneWithNothingToDo(const StartSituation& start);

// What it says then, lines ending in CR LF.
std::string LoneConsoleText();

// When started alone with nothing to do (`arguments` after the program's name), says so on the
// console and waits for Enter, so that the text can be read before the console closes: true
// when it did, and the program then ends.
bool GreetLoneConsole(std::size_t arguments);

}  // namespace foldwright::cli

#pragma once

#include <istream>
#include <memory>
#include <string>

namespace foldwright::cli {

// Whether standard input is a terminal on which the user can answer a question.
bool StandardInputIsTerminal();
// Whether standard error is a terminal, where a progress line can be redrawn in place.
bool StandardErrorIsTerminal();
// How many columns the terminal on standard error has now; 0 when it does not say.
int StandardErrorColumns();
// Whether what is written to standard output, or to the file at `path`, shows on the terminal
// that standard error is: a progress line there would stand among the written lines.
bool StandardOutputIsStandardErrorTerminal();
bool IsStandardErrorTerminal(const std::string& path);
// The terminal that controls the program, for reading an answer while standard input carries
// the source; none when the program has no terminal.
std::unique_ptr<std::istream> OpenControllingTerminal();

}  // namespace foldwright::cli

#pragma once

#include <istream>
#include <memory>

namespace foldwright::cli {

// Whether standard input is a terminal on which the user can answer a question.
bool StandardInputIsTerminal();
// Whether standard error is a terminal, where a progress line can be redrawn in place.
bool StandardErrorIsTerminal();
// The terminal that controls the program, for reading an answer while standard input carries
// the source; none when the program has no terminal.
std::unique_ptr<std::istream> OpenControllingTerminal();

}  // namespace foldwright::cli

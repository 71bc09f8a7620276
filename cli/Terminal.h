#pragma once

namespace foldwright::cli {

// Whether standard input is a terminal on which the user can answer a question.
bool StandardInputIsTerminal();

}  // namespace foldwright::cli

#pragma once

#include <span>
#include <string_view>

namespace foldwright::cli {

// The whole command-line converter on its arguments (after the program name, in UTF-8 on
// Windows): parses them, converts, and returns the exit status.
int RunProgram(std::span<const std::string_view> arguments);

}  // namespace foldwright::cli

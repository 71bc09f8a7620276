#pragma once

#include <string_view>

namespace foldwright::cli {

// What begins every line that the converter writes on standard error, so that a log that several
// programs share shows who wrote it.
inline constexpr std::string_view MessagePrefix = "foldwright-cli: ";

// The converter's name as its texts give it, whatever its file is called.
inline constexpr std::string_view ProgramName = MessagePrefix.substr(0, MessagePrefix.find(':'));

// Back to the start of the terminal's line, and everything on it erased: what a line drawn over
// the progress line begins with.
inline constexpr std::string_view ClearLine = "\r\x1B[K";

}  // namespace foldwright::cli

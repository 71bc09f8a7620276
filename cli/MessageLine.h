#pragma once

#include <iosfwd>
#include <string>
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

// `text` as a line of the converter's own: the prefix before it, the end of the line after it.
std::string MessageLine(std::string_view text);

// Hands `bytes` to `out` in one piece and flushes them. Standard error is unbuffered, and takes
// each piece in one write: whatever the converter writes there as one line, a program that
// shares it cannot cut in two. Everything the converter writes there goes through here.
void WriteWhole(std::ostream& out, std::string_view bytes);

}  // namespace foldwright::cli

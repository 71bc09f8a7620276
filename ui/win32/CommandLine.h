#pragma once

#include <string>
#include <vector>

namespace foldwright::ui {

// The program's arguments after its name, from its command line in UTF-16 as Windows splits it
// (CommandLineToArgvW), each in UTF-8, so that names in any script arrive whole.
std::vector<std::string> CommandLineArguments();

// A file named on the command line as a full path, relative to the current folder.
std::wstring AbsolutePath(const std::wstring& given);

// Writes `text` to the standard output or error where the program has one (redirected, or the
// console of the command prompt that started it); a program started from Explorer has neither,
// and shows the text in a message box.
void Say(const std::string& text, bool error);

}  // namespace foldwright::ui

#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace foldwright::ui {

// The program's name: the application title, the caption of every message box.
inline constexpr char ApplicationName[] = "Foldwright";
// The version as the program shows it.
extern const char ApplicationVersion[];

// The three lines of the About message: name and version, an empty line, the copyright.
std::string AboutMessage();

// What the window's last message box says when an error that nothing else caught ends the
// program: "Foldwright could not go on: out of memory."
std::string EscapedErrorMessage(const std::exception_ptr& error);

// The file types that both file dialogs list, as "description|pattern" pairs.
inline constexpr std::string_view TextFileFilter = "Text Files (*.txt)|*.txt";

}  // namespace foldwright::ui

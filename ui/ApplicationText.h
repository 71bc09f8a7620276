#pragma once

#include <string>
#include <string_view>

namespace foldwright::ui {

// The program's name: the application title, the caption of every message box.
inline constexpr char ApplicationName[] = "Foldwright";
// The version as the program shows it.
extern const char ApplicationVersion[];

// The three lines of the About message: name and version, an empty line, the copyright.
std::string AboutMessage();

// The file types that both file dialogs list, as "description|pattern" pairs.
inline constexpr std::string_view TextFileFilter = "Text Files (*.txt)|*.txt";

}  // namespace foldwright::ui

#pragma once

#include <string>

namespace foldwright::ui {

// The program's name: the application name and the caption of every message box.
inline constexpr char ApplicationName[] = "Foldwright";
// The version as the program shows it.
extern const char ApplicationVersion[];
// The reverse-DNS name under which the desktop knows the program: its desktop entry, its icon
// and its AppStream metadata all carry it.
extern const char ApplicationId[];

// The three lines of the About message: name and version, an empty line, the copyright.
std::string AboutMessage();

// Tells Qt and the desktop who the running program is. Call it on the running QApplication
// before the first window is created.
void SetApplicationIdentity();

}  // namespace foldwright::ui

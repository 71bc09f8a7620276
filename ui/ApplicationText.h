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
// The caption of a path label while no file has been chosen. A caption equal to it, exactly
// (letter case counts, nothing trimmed), means no file; any other caption is a path.
inline constexpr std::string_view NoFileMarker = "(None)";
// What "Convert file" says while a label still shows the marker.
inline constexpr std::string_view NotSetMessage = "You must set \"source\" and \"Save\" files.";

// The file types that both file dialogs list, as "description|pattern" pairs; the first is
// the one selected. Every file is "*.*" on Windows, where a name without a dot matches it
// too, and "*" elsewhere, where "*.*" would leave out README and NEWS.
#ifdef _WIN32
inline constexpr std::string_view TextFileFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
#else
inline constexpr std::string_view TextFileFilter = "Text Files (*.txt)|*.txt|All Files (*)|*";
#endif

}  // namespace foldwright::ui

#pragma once

#include <optional>
#include <span>
#include <string>

namespace foldwright::ui {

// What the window's command line asks for, once the toolkit has taken its own options.
struct ProgramArguments {
    enum class Request { Window, Help, Version, Refused };
    Request request = Request::Window;
    // The first file named, the source the window opens with; the shell may hand several
    // ("Open with"), and the rest are not looked at.
    std::optional<std::string> file;
    // The first option that the program does not know, for Request::Refused.
    std::string refused;
};

// Reads the arguments after the program's name. "--help" anywhere before "--" wins, then
// "--version"; then any other argument that starts with '-' (but "-" alone) is refused. Every
// other argument, and everything after "--", names a file.
ProgramArguments ReadProgramArguments(std::span<const std::string> arguments);

// What --help prints, for the program called `programName`; `toolkitNote` ends it, where the
// toolkit takes options of its own.
std::string WindowHelpText(const std::string& programName, const std::string& toolkitNote);
// What --version prints.
std::string WindowVersionText();
// What the program says when it refuses `option`.
std::string RefusedOptionText(const std::string& programName, const std::string& option);

}  // namespace foldwright::ui

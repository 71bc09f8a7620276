#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace foldwright::cli {

struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    std::string sourcePath;
    std::string destinationPath;
    std::string widthText = "70";
    bool answerYes = false;
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name:
//   [-w TEXT | --width TEXT | --width=TEXT] [-y | --yes] SOURCE DEST, or --help, or --version.
// "--" ends the options, so that a path may start with '-'. Texts are kept exactly as given.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> arguments);

std::string_view UsageLine();
std::string_view HelpText();

}  // namespace foldwright::cli

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace foldwright::cli {

// "-" as SOURCE is standard input, as DEST standard output; a file of that name is "./-".
inline constexpr std::string_view StandardStream = "-";

struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    std::string sourcePath;
    std::string destinationPath;
    std::string widthText = "70";
    bool answerYes = false;
    bool verbose = false;  // also report success
    bool progress = true;  // a progress line on a terminal for long conversions

    bool readsStandardInput() const { return sourcePath == StandardStream; }
    bool writesStandardOutput() const { return destinationPath == StandardStream; }
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name as the GNU tools do:
//   [-w WIDTH] [-y] [-v] [--no-progress] SOURCE DEST, or --help, or --version,
// with long options that may be abbreviated while unambiguous, short options that may be
// bundled (-yw70), options after the operands, and "--" ending the options, so that a path may
// start with '-'. Texts are kept exactly as given.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> arguments);

std::string_view UsageLine();
// The one line that follows a usage error.
std::string_view UsageHint();
std::string_view HelpText();

}  // namespace foldwright::cli

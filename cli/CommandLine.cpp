#include "cli/CommandLine.h"

#include <vector>

#include "cli/TerminalName.h"

namespace foldwright::cli {

namespace {

constexpr std::string_view WidthPrefix = "--width=";

}  // namespace

std::string_view UsageLine() {
    return "usage: foldwright-cli [-w WIDTH | --width WIDTH] [-y | --yes] SOURCE DEST";
}

std::string_view HelpText() {
    return "usage: foldwright-cli [-w WIDTH | --width WIDTH] [-y | --yes] SOURCE DEST\n"
           "\n"
           "Copies SOURCE to DEST, breaking every line longer than WIDTH characters (70 unless\n"
           "given) at blanks. Every line of DEST ends with CR LF.\n"
           "\n"
           "  -w, --width WIDTH  the maximum line width in characters\n"
           "  -y, --yes          answer Yes when asked to confirm a width below 20\n"
           "      --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "Exit status: 0 converted, 1 not converted, 2 wrong usage.\n";
}

std::variant<CommandLine, UsageError> ParseCommandLine(
    std::span<const std::string_view> arguments) {
    CommandLine line;
    std::vector<std::string_view> paths;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (argument == "-y" || argument == "--yes") {
            line.answerYes = true;
        } else if (argument == "-w" || argument == "--width") {
            if (i + 1 == arguments.size()) {
                return UsageError{TerminalName(argument) + " needs a width"};
            }
            line.widthText = arguments[++i];
        } else if (argument.starts_with(WidthPrefix)) {
            line.widthText = argument.substr(WidthPrefix.size());
        } else {
            return UsageError{"unknown option " + TerminalName(argument)};
        }
    }
    if (paths.size() != 2) {
        return UsageError{"expected SOURCE and DEST"};
    }
    line.sourcePath = paths[0];
    line.destinationPath = paths[1];
    return line;
}

}  // namespace foldwright::cli

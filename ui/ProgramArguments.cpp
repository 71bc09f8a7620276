/*
 * Sorts the command-line arguments into one request and builds the texts printed for help, version
 * and refusal. Help and version are searched for first, in passes of their own; only then does one
 * loop over the arguments pick the file or refuse an option.
 */
#include "ui/ProgramArguments.h"

#include <string_view>

#include "ui/ApplicationText.h"

namespace foldwright::ui {

namespace {

constexpr std::string_view EndOfOptions = "--";

// The size test keeps "-" alone a file name and also guards front() against an empty argument,
// which therefore counts as a file.
bool IsOption(const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// Looks for `option` among the options, those before "--".
bool HasOption(std::span<const std::string> arguments, std::string_view option) {
    for (const std::string& argument : arguments) {
        if (argument == EndOfOptions) {
            return false;
        }
        if (argument == option) {
            return true;
        }
    }
    return false;
}

}  // namespace

ProgramArguments ReadProgramArguments(std::span<const std::string> arguments) {
    ProgramArguments read;
    // Searching ahead of the main loop lets help win over an unknown option before it: "-x --help"
    // gives Help, not Refused.
    if (HasOption(arguments, "--help")) {
        read.request = ProgramArguments::Request::Help;
        return read;
    }
    if (HasOption(arguments, "--version")) {
        read.request = ProgramArguments::Request::Version;
        return read;
    }
    bool optionsEnded = false;
    // The loop goes on after the first file, so "a.txt -x" is still refused. After "--" nothing is
    // an option: "-- -x" opens "-x", and a second "--" is itself a file name.
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == EndOfOptions) {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(argument)) {
            read.request = ProgramArguments::Request::Refused;
            read.refused = argument;
            return read;
        } else if (!read.file) {
            read.file = argument;
        }
    }
    return read;
}

// The note is appended as it stands, so it has to bring its own line breaks; an empty one adds
// nothing.
std::string WindowHelpText(const std::string& programName, const std::string& toolkitNote) {
    return "Usage: " + programName +
           " [FILE]\n"
           "Open the Foldwright window, which copies a text file to another, breaking every\n"
           "line longer than the line width at blanks into shorter lines.\n"
           "\n"
           "FILE, when given, is the source file, as if chosen with \"Select source file\";\n"
           "of several files the first is taken. A file can also be dropped on the window.\n"
           "\n"
           "      --help     display this help and exit\n"
           "      --version  output version information and exit\n" +
           toolkitNote;
}

std::string WindowVersionText() {
    return std::string(ApplicationName) + ' ' + ApplicationVersion + '\n';
}

std::string RefusedOptionText(const std::string& programName, const std::string& option) {
    return programName + ": unknown option \"" + option + "\"\nTry '" + programName +
           " --help' for more information.\n";
}

}  // namespace foldwright::ui

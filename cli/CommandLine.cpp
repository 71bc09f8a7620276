#include "cli/CommandLine.h"

#include <getopt.h>

#include <vector>

#include "cli/TerminalName.h"

namespace foldwright::cli {

namespace {

enum LongOnly { Help = 256, Version, NoProgress };

constexpr option LongOptions[] = {
    {"width", required_argument, nullptr, 'w'},
    {"yes", no_argument, nullptr, 'y'},
    {"verbose", no_argument, nullptr, 'v'},
    {"no-progress", no_argument, nullptr, NoProgress},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// getopt_long wants writable C strings in an argv of its own.
struct Argv {
    explicit Argv(std::span<const std::string_view> arguments) {
        texts.emplace_back("foldwright-cli");
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(texts.size()); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// How many long options start with the name that `argument` ("--name" or "--name=value")
// gives.
int LongOptionsNamed(std::string_view argument) {
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    int count = 0;
    for (const option* o = LongOptions; o->name != nullptr; ++o) {
        count += std::string_view(o->name).starts_with(name) ? 1 : 0;
    }
    return count;
}

// What getopt_long did not accept, said in words of our own: its own messages would echo the
// argument raw.
UsageError Refused(int code, std::string_view argument) {
    const bool isLong = argument.starts_with("--");
    if (code == ':') {
        return {isLong ? "--width needs a width" : "-w needs a width"};
    }
    if (!isLong) {
        return {"unknown option -" + TerminalName(std::string(1, static_cast<char>(optopt)))};
    }
    return {(LongOptionsNamed(argument) > 1 ? "ambiguous option " : "unknown option ") +
            TerminalName(argument)};
}

}  // namespace

std::string_view UsageLine() {
    return "usage: foldwright-cli [-w WIDTH] [-y] [-v] [--no-progress] SOURCE DEST";
}

std::string_view UsageHint() {
    return "Try 'foldwright-cli --help' for more information.";
}

std::string_view HelpText() {
    return "usage: foldwright-cli [-w WIDTH] [-y] [-v] [--no-progress] SOURCE DEST\n"
           "\n"
           "Copies SOURCE to DEST, breaking every line longer than WIDTH characters (70 unless\n"
           "given) at blanks. Every line of DEST ends with CR LF. SOURCE - reads standard input\n"
           "and DEST - writes standard output; a file named - is ./-.\n"
           "\n"
           "  -w, --width WIDTH  the maximum line width in characters\n"
           "  -y, --yes          answer Yes when asked to confirm a width below 20\n"
           "  -v, --verbose      also say \"Conversion complete.\" when it is\n"
           "      --no-progress  no progress line, also on a terminal\n"
           "      --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "\n"
           "Exit status: 0 converted, 1 not converted, 2 wrong usage.\n";
}

std::variant<CommandLine, UsageError> ParseCommandLine(
    std::span<const std::string_view> arguments) {
    CommandLine line;
    Argv argv(arguments);
    optind = 0;  // start afresh: the parser keeps state between calls
    opterr = 0;  // its own messages would echo names raw
    for (;;) {
        const int code =
            getopt_long(argv.count(), argv.pointers.data(), ":w:yv", LongOptions, nullptr);
        if (code == -1) {
            break;
        }
        switch (code) {
            case 'w':
                line.widthText = optarg;
                break;
            case 'y':
                line.answerYes = true;
                break;
            case 'v':
                line.verbose = true;
                break;
            case NoProgress:
                line.progress = false;
                break;
            case Help:
                line.action = CommandLine::Action::Help;
                return line;
            case Version:
                line.action = CommandLine::Action::Version;
                return line;
            default:
                return Refused(code, argv.pointers[static_cast<std::size_t>(optind - 1)]);
        }
    }
    if (argv.count() - optind != 2) {
        return UsageError{"expected SOURCE and DEST"};
    }
    line.sourcePath = argv.pointers[static_cast<std::size_t>(optind)];
    line.destinationPath = argv.pointers[static_cast<std::size_t>(optind + 1)];
    return line;
}

}  // namespace foldwright::cli

/*
 * Turns the program's arguments into a CommandLine or a UsageError, and builds the help, version
 * and hint texts. ParseCommandLine copies the arguments into an Argv, lets getopt_long walk it one
 * option at a time and stores each result. Values that must be one of some words, or a tab width,
 * are checked on the way, and the operands left over are taken last. The first error ends the
 * parse. The state between steps lives in getopt's globals (optind, optarg, optopt, opterr), so
 * two parses must not run at the same time.
 */
#include "cli/CommandLine.h"

#include <getopt.h>

#include <charconv>
#include <optional>
#include <vector>

#include "cli/MessageLine.h"
#include "cli/TerminalName.h"

namespace foldwright::cli {

namespace {

// Numbering starts at 256, above every character code, so these cannot collide with the letters of
// the short options or with the ':' and '?' that getopt_long returns for errors.
enum LongOnly {
    Help = 256,
    Version,
    NoProgress,
    NoSync,
    LineEndingOption,
    CountOption,
    TabWidthOption,
    AmbiguousOption,
    PrefixOption,
    CjkBreaks,
};

// With a null third member, getopt_long returns the fourth, so a long option that carries a
// letter, such as --width, ends in the same case as its short form. The all-zero entry must stay
// last: both getopt_long and LongOptionsNamed stop there.
constexpr option LongOptions[] = {
    {"width", required_argument, nullptr, 'w'},
    {"in-place", no_argument, nullptr, 'i'},
    {"line-ending", required_argument, nullptr, LineEndingOption},
    {"count", required_argument, nullptr, CountOption},
    {"tab-width", required_argument, nullptr, TabWidthOption},
    {"ambiguous", required_argument, nullptr, AmbiguousOption},
    {"prefix", required_argument, nullptr, PrefixOption},
    {"cjk-breaks", no_argument, nullptr, CjkBreaks},
    {"yes", no_argument, nullptr, 'y'},
    {"verbose", no_argument, nullptr, 'v'},
    {"no-progress", no_argument, nullptr, NoProgress},
    {"no-sync", no_argument, nullptr, NoSync},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// getopt_long wants writable C strings in an argv of its own.
struct Argv {
    // The pointers are taken only once every text is in place. Growing `texts` may move its
    // strings, and a pointer taken earlier would then dangle. For the same reason `texts` must not
    // change afterwards, and a copied Argv would still point into the original's strings.
    explicit Argv(std::span<const std::string_view> arguments) {
        texts.emplace_back(ProgramName);
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        for (std::string& text : texts) {
            pointers.push_back(text.data());
        }
        // An argv ends with a null pointer, which count() leaves out.
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(texts.size()); }
    // The arguments from `index` on, in the order that getopt_long has left them.
    std::span<char* const> from(int index) const {
        const auto start = static_cast<std::size_t>(index);
        // The length comes from `texts`, so the closing null pointer is not handed out: with the
        // program name and three arguments, from(2) gives two pointers. `index` may equal count(),
        // which gives an empty span, but must not exceed it, or the subtraction would wrap around.
        return std::span(pointers).subspan(start, texts.size() - start);
    }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// How many long options start with the name that `argument` ("--name" or "--name=value")
// gives.
int LongOptionsNamed(std::string_view argument) {
    // For "--co=3" the '=' is at 4, so two characters are taken: "co". Without '=', npos less 2 is
    // still longer than any argument, and substr stops at its end. The argument must hold at least
    // the two dashes.
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    int count = 0;
    for (const option* o = LongOptions; o->name != nullptr; ++o) {
        count += std::string_view(o->name).starts_with(name) ? 1 : 0;
    }
    return count;
}

// What each option that takes one of some words takes, as its messages say it.
struct WordsOption {
    int code;
    const char* name;
    // Only shown, not compared with the value: the words accepted are spelled out again in
    // LineEndingNamed and TakeMeasure, and the two must agree.
    const char* words;
};

constexpr WordsOption WordsOptions[] = {
    {LineEndingOption, "--line-ending", "crlf, lf or native"},
    {CountOption, "--count", "characters or columns"},
    {AmbiguousOption, "--ambiguous", "narrow or wide"},
    {PrefixOption, "--prefix", "indent or auto"},
};

// Null for an option that has no word list, such as --tab-width or -w; MissingArgument relies on
// that to go on to its other messages.
const WordsOption* WordsOptionOf(int code) {
    for (const WordsOption& o : WordsOptions) {
        if (o.code == code) {
            return &o;
        }
    }
    return nullptr;
}

// `code` is the option's own code, so an abbreviated --lin is still reported as --line-ending.
// After the word options and the tab width, the width is the only option left that needs a value,
// and `isLong` picks the spelling the user typed.
UsageError MissingArgument(int code, bool isLong) {
    if (const WordsOption* o = WordsOptionOf(code)) {
        return {std::string(o->name) + " needs " + o->words};
    }
    if (code == TabWidthOption) {
        return {"--tab-width needs a number of columns"};
    }
    return {isLong ? "--width needs a width" : "-w needs a width"};
}

// What getopt_long did not accept, said in words of our own: its own messages would echo the
// argument raw.
UsageError Refused(int code, std::string_view argument) {
    const bool isLong = argument.starts_with("--");
    if (code == ':') {
        return MissingArgument(optopt, isLong);
    }
    if (!isLong) {
        // optopt holds just the letter, while the argument may be a bundle: for -yx the message
        // names x alone.
        return {"unknown option -" + TerminalName(std::string(1, static_cast<char>(optopt)))};
    }
    // getopt_long answers '?' for an ambiguous name and for an unknown one, so the matches are
    // counted again here: "--c" starts both count and cjk-breaks, which makes 2.
    return {(LongOptionsNamed(argument) > 1 ? "ambiguous option " : "unknown option ") +
            TerminalName(argument)};
}

// Words must match exactly, in lower case. "native" is resolved here, so later code sees only CR
// LF or LF.
std::optional<LineEnding> LineEndingNamed(std::string_view name) {
    if (name == "crlf") {
        return LineEnding::CrLf;
    }
    if (name == "lf") {
        return LineEnding::Lf;
    }
    if (name == "native") {
        return NativeLineEnding;
    }
    return std::nullopt;
}

// `code` must have a row in WordsOptions, since the pointer is used without a test; the callers
// pass only those four codes.
UsageError NotOneOf(int code, std::string_view given) {
    const WordsOption* o = WordsOptionOf(code);
    return {std::string(o->name) + " takes " + o->words + ", not \"" +
            TerminalName(std::string(given)) + "\""};
}

// The message in TakeMeasure repeats this number as text, so both must change together.
constexpr int LongestTabWidth = 32767;

// A tab width: a whole number of columns from 1 to the widest width, in plain digits.
std::optional<int> TabWidthNamed(std::string_view text) {
    // Five digits give at most 99999, so from_chars cannot overflow and its result needs no check.
    // The digit test refuses signs and blanks, and also "8x", which from_chars alone would read as
    // 8. Leading zeros count towards the length: "00008" is 8, "000008" is refused.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int columns = 0;
    std::from_chars(text.data(), text.data() + text.size(), columns);
    // Catches what the length lets through: 0, and 32768 to 99999.
    return columns >= 1 && columns <= LongestTabWidth ? std::optional(columns) : std::nullopt;
}

// Takes the value of an option of the measure; a usage error when it is none of its words.
std::optional<UsageError> TakeMeasure(int code, std::string_view value, TextMeasure& measure) {
    // An empty result means success. `measure` changes only after the value has been accepted.
    switch (code) {
        case CountOption:
            if (value != "characters" && value != "columns") {
                return NotOneOf(code, value);
            }
            measure.count = value == "columns" ? Count::Columns : Count::Characters;
            return std::nullopt;
        case AmbiguousOption:
            if (value != "narrow" && value != "wide") {
                return NotOneOf(code, value);
            }
            measure.ambiguousWide = value == "wide";
            return std::nullopt;
        case PrefixOption:
            if (value != "indent" && value != "auto") {
                return NotOneOf(code, value);
            }
            measure.prefix = value == "auto" ? Prefix::Auto : Prefix::Indent;
            return std::nullopt;
        // This is the tab width. A new option of the measure needs a case above, or its value
        // would be read as a number of columns.
        default:
            if (const auto columns = TabWidthNamed(value)) {
                measure.tabWidth = *columns;
                return std::nullopt;
            }
            return UsageError{"--tab-width takes a number of columns from 1 to 32767, not \"" +
                              TerminalName(std::string(value)) + "\""};
    }
}

// "-" is the standard stream; every other operand is a path, exactly as given.
FileName Operand(std::string_view text) {
    return text == StandardStream ? FileName::StandardStream() : FileName(std::string(text));
}

// In place, the operands that the options left: one FILE or more.
std::optional<UsageError> TakeFiles(std::span<char* const> operands, CommandLine& line) {
    if (operands.empty()) {
        return UsageError{"-i needs at least one FILE"};
    }
    // Duplicates and "-" are kept here; ConvertInPlace refuses them later, each with a message of
    // its own, so that the other files still go on.
    for (const char* operand : operands) {
        line.files.push_back(Operand(operand));
    }
    return std::nullopt;
}

// The operands that the options left: none, SOURCE, or SOURCE and DEST; in place, FILE....
std::optional<UsageError> TakeOperands(std::span<char* const> operands, CommandLine& line) {
    if (line.inPlace) {
        return TakeFiles(operands, line);
    }
    // Only the first operand too many is named, however many follow.
    if (operands.size() > 2) {
        return UsageError{"extra operand \"" + TerminalName(operands[2]) + "\""};
    }
    // An operand not given leaves its field at the default, the standard stream: one operand sets
    // the source and still writes to standard output.
    if (!operands.empty()) {
        line.source = Operand(operands[0]);
    }
    if (operands.size() == 2) {
        line.destination = Operand(operands[1]);
    }
    return std::nullopt;
}

// What --help says after the usage line. Its layout is what the manual page is made from: one
// paragraph after the usage line, blank lines between paragraphs, the options as two columns,
// then "Exit status:" and one line for each status.
constexpr char HelpAfterUsage[] =
    "Copy SOURCE to DEST, breaking every line longer than WIDTH characters at blanks\n"
    "into shorter lines; lines that fit are copied unchanged.\n"
    "\n"
    "With no DEST, or when DEST is -, write standard output; with no SOURCE either,\n"
    "or when SOURCE is -, read standard input. Every other operand is a file name as\n"
    "written, \"(None)\" included. Unlike fold, which prints every file it is given,\n"
    "a second operand is not a source: it is DEST, and is overwritten.\n"
    "\n"
    "With -i, convert each FILE onto itself: its wrapped copy replaces it, and a file\n"
    "that needs no change is left as it was. Each line then ends as the file's first\n"
    "line does (the system's line end if it has none), unless --line-ending is given.\n"
    "A file that could only be written where it stands (one with hard links, another\n"
    "user's, in a folder where no file can be made, not a regular file), standard\n"
    "input, a folder and a file named twice are refused, and the others converted.\n"
    "\n"
    "  -w, --width=WIDTH         break lines longer than WIDTH characters (70 unless\n"
    "                              given)\n"
    "  -i, --in-place            convert each FILE onto itself\n"
    "      --line-ending=ENDING  end the written lines with crlf, lf or native (the\n"
    "                              default: LF, or CR LF on Windows; with -i, the\n"
    "                              line end of each file's first line)\n"
    "      --count=UNIT          count the width in characters (the default) or in\n"
    "                              columns, as a terminal shows grapheme clusters:\n"
    "                              wide characters two, combining marks none\n"
    "      --tab-width=COLUMNS   with --count=columns, a tab goes to the next\n"
    "                              multiple of COLUMNS (8 unless given)\n"
    "      --ambiguous=SIZE      with --count=columns, East Asian ambiguous\n"
    "                              characters are narrow (the default) or wide\n"
    "      --prefix=KIND         start each continuation line with its line's\n"
    "                              prefix: indent (leading blanks and tabs) or auto\n"
    "                              (also quote markers, a comment leader, a list\n"
    "                              bullet as blanks)\n"
    "      --cjk-breaks          also break lines between Chinese and Japanese\n"
    "                              characters where Unicode line breaking allows it,\n"
    "                              dropping nothing there\n"
    "  -y, --yes                 answer yes to the question asked before a width\n"
    "                              below 20\n"
    "  -v, --verbose             also say \"Conversion complete.\" when done\n"
    "      --no-progress         show no progress line, even on a terminal\n"
    "      --no-sync             do not wait until DEST is on the disk before it\n"
    "                              replaces the old file (faster; after a power cut\n"
    "                              DEST may be empty)\n"
    "      --help                display this help and exit\n"
    "      --version             output version information and exit\n"
    "\n"
    "Exit status:\n"
    " 0  if the source was converted (with -i, every FILE),\n"
    " 1  if it was not (refused, declined or failed; with -i, any FILE),\n"
    " 2  if the command line was wrong.\n";

}  // namespace

std::string UsageHint() {
    return "Try '" + std::string(ProgramName) + " --help' for more information.";
}

std::string HelpText() {
    const std::string name(ProgramName);
    return "Usage: " + name + " [OPTION]... [SOURCE [DEST]]\n  or:  " + name +
           " -i [OPTION]... FILE...\n" + HelpAfterUsage;
}

std::string VersionText() {
    // The two macros must be string literals, because they are joined to the literals beside them
    // at compile time.
    return std::string(ProgramName) + " (Foldwright) " FOLDWRIGHT_DISPLAY_VERSION "\n" +
           "Text measured by Unicode " + std::string(UnicodeVersion) + ".\n" +
           FOLDWRIGHT_COPYRIGHT "\nLicense MIT: <https://opensource.org/licenses/MIT>.\n";
}

std::variant<CommandLine, UsageError> ParseCommandLine(
    std::span<const std::string_view> arguments) {
    CommandLine line;
    // optarg and the operands point into this copy, so it must outlive the loop and TakeOperands.
    // The CommandLine returned keeps strings of its own.
    Argv argv(arguments);
    optind = 0;  // start afresh: the parser keeps state between calls
    opterr = 0;  // its own messages would echo names raw
    for (;;) {
        // The leading ':' makes a missing value come back as ':' instead of '?', which Refused
        // tells apart. "w:" takes its value attached or as the next argument. GNU getopt_long also
        // moves operands behind the options, reordering `pointers` as it goes.
        const int code =
            getopt_long(argv.count(), argv.pointers.data(), ":w:iyv", LongOptions, nullptr);
        if (code == -1) {
            break;
        }
        switch (code) {
            case 'w':
                // Kept as text and not checked here, so "-w abc" parses; for -i, ConfirmedWidth
                // passes it on to ui::ConfirmRequest. When an option is repeated, the last value
                // stands.
                line.widthText = optarg;
                break;
            case 'i':
                line.inPlace = true;
                break;
            case LineEndingOption:
                if (const auto ending = LineEndingNamed(optarg)) {
                    line.lineEnding = *ending;
                    // The value alone could not show this: an explicit "native" equals the
                    // default, yet with -i it must override the line end of each file.
                    line.lineEndingGiven = true;
                    break;
                }
                return NotOneOf(code, optarg);
            case CountOption:
            case TabWidthOption:
            case AmbiguousOption:
            case PrefixOption:
                if (auto error = TakeMeasure(code, optarg, line.measure)) {
                    return *error;
                }
                break;
            case CjkBreaks:
                line.measure.cjkBreaks = true;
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
            case NoSync:
                line.durable = false;
                break;
            case Help:
                // Returns at once, so what follows is not looked at: "--help --bad" shows the
                // help, while "--bad --help" is a usage error.
                line.action = CommandLine::Action::Help;
                return line;
            case Version:
                line.action = CommandLine::Action::Version;
                return line;
            // Reached by ':' and '?', and also by any option added to the table without a case
            // here.
            default:
                return Refused(code, argv.pointers[static_cast<std::size_t>(optind - 1)]);
        }
    }
    // optind is now the index of the first operand, or equals count() when there is none.
    if (auto error = TakeOperands(argv.from(optind), line)) {
        return *error;
    }
    return line;
}

}  // namespace foldwright::cli

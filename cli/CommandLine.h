#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conversion/files/FileName.h"
#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/TextMeasure.h"

namespace foldwright::cli {

// "-" as SOURCE is standard input, as DEST standard output; a file of that name is "./-". No
// other operand has a meaning of its own: "(None)" is a file like any other.
inline constexpr std::string_view StandardStream = "-";

// What --line-ending=native, the default, stands for: the line end of the system's own text
// tools, so that the output fits the pipelines it is written into. The window keeps CR LF on
// every system.
#ifdef _WIN32
inline constexpr LineEnding NativeLineEnding = LineEnding::CrLf;
#else
inline constexpr LineEnding NativeLineEnding = LineEnding::Lf;
#endif

struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    FileName source = FileName::StandardStream();
    FileName destination = FileName::StandardStream();
    std::string widthText = "70";
    LineEnding lineEnding = NativeLineEnding;
    bool lineEndingGiven = false;  // --line-ending was given: in place, it overrides the file's own
    TextMeasure measure;           // --count, --tab-width, --ambiguous, --prefix, --cjk-breaks
    // -i: every operand is a FILE converted onto itself; `source` and `destination` are unused.
    bool inPlace = false;
    std::vector<FileName> files;
    bool answerYes = false;
    bool verbose = false;  // also report success
    bool progress = true;  // a progress line on a terminal for long conversions
    bool durable = true;   // the new copy flushed to the disk before it replaces DEST

    bool readsStandardInput() const { return source.isStandardStream(); }
    bool writesStandardOutput() const { return destination.isStandardStream(); }
};

struct UsageError {
    std::string message;
};

// Reads the arguments after the program name as the GNU tools do, [OPTION]... [SOURCE [DEST]]
// or -i [OPTION]... FILE... as HelpText() gives them, with long options that may be abbreviated
// while unambiguous, short options that may be bundled (-yw70), options after the operands, and
// "--" ending the options, so that a path may start with '-'. A missing operand is the standard
// stream. Texts are kept exactly as given.
std::variant<CommandLine, UsageError> ParseCommandLine(std::span<const std::string_view> arguments);

// The one line that follows a usage error.
std::string UsageHint();
// --help: the usage line, what the operands mean, the options and the exit statuses, in the
// form that the manual page is made from.
std::string HelpText();
// The Unicode version that text is measured by, which --version names.
inline constexpr std::string_view UnicodeVersion = "15.0";

// --version: the name, version, the Unicode version, copyright and licence.
std::string VersionText();

}  // namespace foldwright::cli

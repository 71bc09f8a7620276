/*
 * Feeds argument lists to ParseCommandLine and compares what comes back, either a CommandLine with
 * its fields or a UsageError with its exact message. The bulk is table driven: a case struct holds
 * the arguments and the expected outcome, a parameterized fixture runs one test body over the
 * rows, and PrintTo labels a row in the test output. All parses go through Parse, and the lists
 * start at the first argument, without the program's name. Plain tests at the end cover -i without
 * files, the flags, independence of successive parses, and the help text, whose option lines are
 * read back and given to the parser.
 */
#include "cli/CommandLine.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace foldwright {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of FileName and not in the unnamed one below. The quotes keep a file whose path is "-" apart
// from the standard stream in a failure message.
void PrintTo(const FileName& name, std::ostream* os) {
    *os << (name.isStandardStream() ? std::string("the standard stream") : '"' + name.path + '"');
}

}  // namespace foldwright

namespace foldwright::cli {
namespace {

using Action = CommandLine::Action;

// Taking a vector lets a test write the arguments as a braced list. The views own no characters:
// they point to string literals or to strings that the caller keeps alive during the call.
std::variant<CommandLine, UsageError> Parse(const std::vector<std::string_view>& arguments) {
    return ParseCommandLine(arguments);
}

// The tables write the standard stream as the command line does.
FileName Named(const std::string& operand) {
    // Only the exact text "-" is the stream. "./-" and the empty string become ordinary file
    // names, which is what the rows about them rely on.
    return operand == "-" ? FileName::StandardStream() : FileName(operand);
}

// One accepted conversion line and the fields it must produce. A row spells out all of them, so an
// option that disturbs another field is noticed too.
struct ConvertCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Source and destination are in command line spelling and pass through Named before the
    // comparison, so "-" here expects the standard stream.
    std::string source;
    std::string destination;
    // The width is expected as text, not as a number: " 1e3 " and even the empty string must come
    // through the parse unchanged. "70" is what a line without a width gives.
    std::string widthText;
    bool answerYes;
};

// Without a PrintTo, GoogleTest would fall back to dumping the bytes of the struct when it shows
// the parameter.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertLines : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertLines, GiveThePathsAndWidthExactlyAsWritten) {
    const ConvertCase& c = GetParam();
    const auto parsed = Parse(c.arguments);
    // The streamed std::get runs only when the assertion fails, and then the variant does hold a
    // UsageError. The assertion has to be fatal, because the std::get for the CommandLine further
    // down would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.action, Action::Convert);
    EXPECT_EQ(line.source, Named(c.source));
    EXPECT_EQ(line.destination, Named(c.destination));
    EXPECT_EQ(line.widthText, c.widthText);
    EXPECT_EQ(line.answerYes, c.answerYes);
}

// Rows differ mostly in where a word stops being an option. After -w the next word is its value
// whatever it looks like, so "-9" is a width here, while alone it is an unknown option. In "-yw9"
// the y is a flag and w takes the rest, "9". After "--" nothing is an option: {"--", "-y",
// "--width=5"} gives the source "-y", the destination "--width=5" and the width "70".
INSTANTIATE_TEST_SUITE_P(
    Arguments, ConvertLines,
    ::testing::Values(
        ConvertCase{"paths_alone_take_width_seventy",
                    {"in.txt", "out.txt"},
                    "in.txt",
                    "out.txt",
                    "70",
                    false},
        ConvertCase{"short_width", {"-w", "19", "a", "b"}, "a", "b", "19", false},
        ConvertCase{"long_width", {"--width", "5", "a", "b"}, "a", "b", "5", false},
        ConvertCase{"long_width_with_equals", {"--width=.5", "a", "b"}, "a", "b", ".5", false},
        ConvertCase{"empty_width_after_equals", {"--width=", "a", "b"}, "a", "b", "", false},
        ConvertCase{
            "negative_width_is_not_an_option", {"-w", "-9", "a", "b"}, "a", "b", "-9", false},
        ConvertCase{
            "width_text_kept_unchecked", {"-w", " 1e3 ", "a", "b"}, "a", "b", " 1e3 ", false},
        ConvertCase{"short_yes", {"-y", "a", "b"}, "a", "b", "70", true},
        ConvertCase{"long_yes", {"--yes", "a", "b"}, "a", "b", "70", true},
        ConvertCase{"options_after_the_paths", {"a", "b", "--yes", "-w", "3"}, "a", "b", "3", true},
        ConvertCase{
            "last_width_counts", {"-w", "5", "--width", "30", "a", "b"}, "a", "b", "30", false},
        ConvertCase{"double_dash_ends_the_options",
                    {"--", "-y", "--width=5"},
                    "-y",
                    "--width=5",
                    "70",
                    false},
        ConvertCase{"options_before_double_dash",
                    {"-y", "-w", "8", "--", "-a", "-b"},
                    "-a",
                    "-b",
                    "8",
                    true},
        ConvertCase{
            "help_after_double_dash_is_a_path", {"--", "--help", "b"}, "--help", "b", "70", false},
        ConvertCase{"lone_dash_is_an_operand", {"-", "-"}, "-", "-", "70", false},
        ConvertCase{"dot_slash_dash_is_a_file", {"./-", "./-"}, "./-", "./-", "70", false},
        ConvertCase{"width_attached", {"-w70", "a", "b"}, "a", "b", "70", false},
        ConvertCase{
            "long_option_abbreviated", {"--wid", "12", "--y", "a", "b"}, "a", "b", "12", true},
        ConvertCase{"short_options_bundled", {"-yw", "25", "a", "b"}, "a", "b", "25", true},
        ConvertCase{"bundle_ending_in_its_width", {"-yw9", "a", "b"}, "a", "b", "9", true},
        ConvertCase{
            "options_between_the_paths", {"a", "-y", "b", "-w", "40"}, "a", "b", "40", true},
        ConvertCase{"marker_passed_as_is", {"(None)", "b"}, "(None)", "b", "70", false},
        ConvertCase{"blanks_and_specials_kept",
                    {" a b ", "$HOME/*.txt"},
                    " a b ",
                    "$HOME/*.txt",
                    "70",
                    false},
        ConvertCase{"empty_paths_kept", {"", ""}, "", "", "70", false},
        // A missing operand is the standard stream, as a filter's is.
        ConvertCase{"no_operand_filters_standard_input", {}, "-", "-", "70", false},
        ConvertCase{"only_options_filter_standard_input", {"-y", "-w", "5"}, "-", "-", "5", true},
        ConvertCase{"one_operand_goes_to_standard_output", {"a"}, "a", "-", "70", false},
        ConvertCase{"one_operand_after_double_dash", {"--", "-y"}, "-y", "-", "70", false}),
    testing::NamedCase());

// One rejected line. The message is compared whole, so a change in the parser's wording has to be
// repeated in these rows.
struct UsageCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, SayWhatIsWrong) {
    const UsageCase& c = GetParam();
    const auto parsed = Parse(c.arguments);
    // Fatal for the same reason as in ConvertLines: std::get on a line that was accepted would
    // throw instead of failing neatly.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
}

// A value that is absent gives "needs", a value that is not among the choices gives "takes ...
// not", with the value quoted. Messages name the option as it was typed, -w or --width, and for a
// bundle only the letter at fault: "-yq" reports -q. "--ver" is ambiguous because it begins both
// --verbose and --version. 32768 is one above the largest tab width, which the Measures table
// accepts. The escape character in an operand must come out as the two visible characters \e.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrors,
    ::testing::Values(
        UsageCase{"three_paths", {"a", "b", "c"}, "extra operand \"c\""},
        UsageCase{"three_paths_after_double_dash", {"--", "a", "b", "-c"}, "extra operand \"-c\""},
        UsageCase{
            "extra_operand_with_controls", {"a", "b", "c\x1B[2J"}, "extra operand \"c\\e[2J\""},
        UsageCase{"line_ending_without_text",
                  {"a", "--line-ending"},
                  "--line-ending needs crlf, lf or native"},
        UsageCase{"line_ending_unknown",
                  {"--line-ending=cr", "a"},
                  "--line-ending takes crlf, lf or native, not \"cr\""},
        UsageCase{"line_ending_in_capitals",
                  {"--line-ending", "LF"},
                  "--line-ending takes crlf, lf or native, not \"LF\""},
        UsageCase{"line_ending_empty",
                  {"--line-ending="},
                  "--line-ending takes crlf, lf or native, not \"\""},
        UsageCase{"count_without_text", {"a", "--count"}, "--count needs characters or columns"},
        UsageCase{"count_unknown",
                  {"--count=graphemes", "a"},
                  "--count takes characters or columns, not \"graphemes\""},
        UsageCase{"ambiguous_unknown",
                  {"--ambiguous", "double"},
                  "--ambiguous takes narrow or wide, not \"double\""},
        UsageCase{"prefix_unknown",
                  {"--prefix=quote", "a"},
                  "--prefix takes indent or auto, not \"quote\""},
        UsageCase{"prefix_without_text", {"a", "--prefix"}, "--prefix needs indent or auto"},
        UsageCase{"tab_width_without_text",
                  {"a", "--tab-width"},
                  "--tab-width needs a number of columns"},
        UsageCase{"tab_width_zero",
                  {"--tab-width=0", "a"},
                  "--tab-width takes a number of columns from 1 to 32767, not \"0\""},
        UsageCase{"tab_width_too_large",
                  {"--tab-width=32768", "a"},
                  "--tab-width takes a number of columns from 1 to 32767, not \"32768\""},
        UsageCase{"tab_width_not_a_number",
                  {"--tab-width= 4", "a"},
                  "--tab-width takes a number of columns from 1 to 32767, not \" 4\""},
        UsageCase{"short_width_without_text", {"a", "b", "-w"}, "-w needs a width"},
        UsageCase{"long_width_without_text", {"a", "b", "--width"}, "--width needs a width"},
        UsageCase{"bundled_width_without_text", {"a", "b", "-yw"}, "-w needs a width"},
        UsageCase{"unknown_short_option", {"-x", "a", "b"}, "unknown option -x"},
        UsageCase{"unknown_option_in_a_bundle", {"-yq", "a", "b"}, "unknown option -q"},
        UsageCase{"unknown_long_option", {"--widht=5", "a", "b"}, "unknown option --widht=5"},
        UsageCase{"ambiguous_abbreviation", {"--ver", "a", "b"}, "ambiguous option --ver"},
        UsageCase{"value_for_a_flag", {"--yes=no", "a", "b"}, "unknown option --yes=no"},
        UsageCase{"negative_number_as_option", {"-9", "a", "b"}, "unknown option -9"}),
    testing::NamedCase());

// One line that asks for information. Only the action is expected, since the paths and options
// beside it do not matter then.
struct ActionCase {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class InformationLines : public ::testing::TestWithParam<ActionCase> {};

// Asking for help or the version wins over whatever else is on the line.
TEST_P(InformationLines, AskForHelpOrVersion) {
    const ActionCase& c = GetParam();
    const auto parsed = Parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    // The other fields are left unchecked on purpose of the rule above: once help or the version
    // is asked for, they have no say.
    EXPECT_EQ(std::get<CommandLine>(parsed).action, c.action);
}

// "help_among_paths" has three operands, which without --help would be the usage error for an
// extra operand. The request must therefore win even when it comes after the operand that is too
// many.
INSTANTIATE_TEST_SUITE_P(
    Arguments, InformationLines,
    ::testing::Values(ActionCase{"help", {"--help"}, Action::Help},
                      ActionCase{"version", {"--version"}, Action::Version},
                      ActionCase{"help_among_paths", {"a", "b", "c", "--help"}, Action::Help},
                      ActionCase{"version_with_options", {"-y", "--version"}, Action::Version}),
    testing::NamedCase());

// A line and the line ending it selects. NativeLineEnding as the expected value lets the same rows
// hold on every system.
struct LineEndingCase {
    const char* name;
    std::vector<std::string_view> arguments;
    LineEnding ending;
};

void PrintTo(const LineEndingCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndings : public ::testing::TestWithParam<LineEndingCase> {};

// Native is the system's own line end; which one that is, the converter's output shows.
TEST_P(LineEndings, AreTheSystemsOwnUnlessAskedFor) {
    const auto parsed = Parse(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    // Compares the resolved ending. Whether the option was written at all is a separate field,
    // lineEndingGiven, which the InPlaceLines rows check.
    EXPECT_EQ(std::get<CommandLine>(parsed).lineEnding, GetParam().ending);
}

// When the option is repeated the last one counts, so "native" must also undo an earlier choice.
// Several rows give one operand or none, which is valid because a missing one is the standard
// stream.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LineEndings,
    ::testing::Values(
        LineEndingCase{"default", {"a", "b"}, NativeLineEnding},
        LineEndingCase{"native", {"--line-ending=native", "a"}, NativeLineEnding},
        LineEndingCase{"lf", {"--line-ending=lf", "a"}, LineEnding::Lf},
        LineEndingCase{"crlf", {"--line-ending", "crlf"}, LineEnding::CrLf},
        LineEndingCase{"abbreviated", {"--line=lf"}, LineEnding::Lf},
        LineEndingCase{"last_counts", {"--line-ending=lf", "--line-ending=crlf"}, LineEnding::CrLf},
        // On every system one of these two is not already the native one.
        LineEndingCase{
            "native_after_crlf", {"--line-ending=crlf", "--line-ending=native"}, NativeLineEnding},
        LineEndingCase{"native_after_lf", {"--line-ending=lf", "--line=native"}, NativeLineEnding}),
    testing::NamedCase());

struct MeasureCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // The complete expected measure, not just the part that an option changes. An empty
    // initializer stands for the defaults.
    TextMeasure measure;
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class Measures : public ::testing::TestWithParam<MeasureCase> {};

// The options of the measure, each alone and together, abbreviated as the others may be.
TEST_P(Measures, AreWhatTheOptionsSay) {
    const auto parsed = Parse(GetParam().arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    // The measures are compared with their own operator inside EXPECT_TRUE, so a failure shows the
    // case and that they differ, but not their two values.
    EXPECT_TRUE(std::get<CommandLine>(parsed).measure == GetParam().measure);
}

// Designated initializers leave the fields they do not name at their defaults. The last row is
// positional instead and follows the declaration order of TextMeasure, so adding or moving a field
// there means going over this row. Rows such as "ambiguous_narrow" first choose the other value
// and then return to the default, which shows that the last option counts.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Measures,
    ::testing::Values(
        MeasureCase{"default", {"a"}, {}},
        MeasureCase{"columns", {"--count=columns", "a"}, {.count = Count::Columns}},
        MeasureCase{"characters_after_columns", {"--count=columns", "--count", "characters"}, {}},
        MeasureCase{"tab_width", {"--tab-width=4"}, {.tabWidth = 4}},
        MeasureCase{"widest_tab_width", {"--tab=32767"}, {.tabWidth = 32767}},
        MeasureCase{"ambiguous_wide", {"--ambiguous", "wide"}, {.ambiguousWide = true}},
        MeasureCase{"ambiguous_narrow", {"--amb=wide", "--amb=narrow"}, {}},
        MeasureCase{"prefix_indent", {"--prefix=indent"}, {.prefix = Prefix::Indent}},
        MeasureCase{"prefix_auto", {"--pre", "auto", "a", "b"}, {.prefix = Prefix::Auto}},
        MeasureCase{"all_together",
                    {"--count=columns", "--tab-width=2", "--ambiguous=wide", "--prefix=auto"},
                    {Count::Columns, 2, true, false, Prefix::Auto}}),
    testing::NamedCase());

// One line with -i and the files it must collect.
struct InPlaceCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Expected operands in command line order, spelled as for Named.
    std::vector<std::string> files;
    // True once the option is written, even with the value "native", which selects the same ending
    // as leaving it out.
    bool lineEndingGiven;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceLines : public ::testing::TestWithParam<InPlaceCase> {};

// With -i every operand is a file to convert onto itself, wherever the option stands.
TEST_P(InPlaceLines, TakeEveryOperandAsAFile) {
    const InPlaceCase& c = GetParam();
    const auto parsed = Parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_TRUE(line.inPlace);
    // The expected names are built as FileName values so that the lists compare element by
    // element, including their order and the standard stream.
    std::vector<FileName> files;
    for (const std::string& file : c.files) {
        files.push_back(Named(file));
    }
    EXPECT_EQ(line.files, files);
    EXPECT_EQ(line.lineEndingGiven, c.lineEndingGiven);
}

// There is no limit of two operands here: four files are accepted, where a plain conversion
// rejects the third. In "-iyw10" the i and y are flags and w takes "10", which leaves "a" as the
// only file.
INSTANTIATE_TEST_SUITE_P(
    Arguments, InPlaceLines,
    ::testing::Values(
        InPlaceCase{"one_file", {"-i", "a"}, {"a"}, false},
        InPlaceCase{"many_files", {"-i", "a", "b", "c", "d"}, {"a", "b", "c", "d"}, false},
        InPlaceCase{"long_option_after_the_files", {"a", "b", "--in-place"}, {"a", "b"}, false},
        InPlaceCase{"abbreviated", {"--in", "a"}, {"a"}, false},
        InPlaceCase{"bundled_with_width", {"-iyw10", "a"}, {"a"}, false},
        // Standard input is refused with its reason, as a file is, rather than as a usage error.
        InPlaceCase{"standard_stream_kept", {"-i", "a", "-"}, {"a", "-"}, false},
        InPlaceCase{"dashed_name_after_double_dash", {"-i", "--", "-x"}, {"-x"}, false},
        InPlaceCase{"line_ending_given", {"-i", "--line-ending=native", "a"}, {"a"}, true}),
    testing::NamedCase());

TEST(InPlaceCommandLines, NeedAtLeastOneFile) {
    // The first list spells out its type because the element type of the outer braces is deduced
    // from it; the second is then converted to that type. In the second list "5" is the value of
    // -w and "--" only ends the options, so no operand is left. Without -i such a line would be a
    // valid filter.
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"-i"}, {"-i", "-w", "5", "--"}}) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message, "-i needs at least one FILE");
    }
}

TEST(CommandLineFlags, SayWhetherToReportSuccessAndProgressAndToFlush) {
    // std::get is used without a check first: if the parse gave a UsageError it would throw, and
    // GoogleTest reports the exception as a failure of this test.
    const auto plain = std::get<CommandLine>(Parse({"a", "b"}));
    EXPECT_FALSE(plain.verbose);
    EXPECT_TRUE(plain.progress);
    EXPECT_TRUE(plain.durable);
    // Progress and durable start out true and their options switch them off. "--no-" begins both
    // --no-progress and --no-sync, so an abbreviation needs at least the next letter to be unique.
    const auto flagged = std::get<CommandLine>(Parse({"-v", "--no-prog", "--no-s", "a", "b"}));
    EXPECT_TRUE(flagged.verbose);
    EXPECT_FALSE(flagged.progress);
    EXPECT_FALSE(flagged.durable);
    EXPECT_TRUE(std::get<CommandLine>(Parse({"--verbose", "a", "b"})).verbose);
}

// A parse leaves nothing behind that changes the next one.
TEST(CommandLineFlags, DoNotCarryOverFromOneParseToTheNext) {
    // This line fails in the middle of a bundle, after y has been taken and at the unknown q. A
    // scan position or a flag kept in static storage would then show up in the second parse, as a
    // wrong source or as answerYes.
    ASSERT_TRUE(std::holds_alternative<UsageError>(Parse({"-yq", "a", "b"})));
    const auto next = std::get<CommandLine>(Parse({"c", "d"}));
    EXPECT_FALSE(next.answerYes);
    EXPECT_EQ(next.source, FileName("c"));
}

TEST(CommandLineTexts, HelpBeginsWithTheGnuUsageLineAndEndsWithTheExitStatuses) {
    const std::string help = HelpText();
    // The first line is compared up to its line break, so nothing may follow [DEST]] on it. The
    // whole help text is printed on failure.
    EXPECT_TRUE(help.starts_with("Usage: foldwright-cli [OPTION]... [SOURCE [DEST]]\n")) << help;
    // Looks for the heading on a line of its own with the row for status 0 directly below it.
    EXPECT_NE(help.find("\nExit status:\n 0  "), std::string::npos) << help;
}

// The spellings in the left column of --help's option lines: "-w", "--width=WIDTH", ...
std::vector<std::string> OptionsListedIn(const std::string& help) {
    // Keeps the order of the help text, and keeps the argument's name with its option, as in
    // "--width=WIDTH". The caller replaces that name with a real value.
    std::vector<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        // Only lines indented by at least two blanks whose text begins with a dash count. A blank
        // line gives npos, which is not below 2, so it needs its own test before line[first] may
        // be read.
        if (first < 2 || first == std::string::npos || line[first] != '-') {
            continue;
        }
        // The names end at the first double blank, where the description starts. For "  -w,
        // --width=WIDTH  text" first is 2 and the piece is "-w, --width=WIDTH". Without a double
        // blank find gives npos and substr takes the rest of the line.
        std::istringstream names(line.substr(first, line.find("  ", first) - first));
        // std::ws drops the blank after each comma, so the second name is "--width=WIDTH" without
        // a leading blank.
        for (std::string name; std::getline(names >> std::ws, name, ',');) {
            options.push_back(name);
        }
    }
    return options;
}

// Each option that --help lists (and so the manual page and the completion offer) is one that
// the parser takes, under the name and with the argument that --help gives.
TEST(CommandLineTexts, HelpListsOnlyOptionsThatTheParserTakes) {
    // A valid value for each argument name that the help text uses after '='. An option with a new
    // argument name needs an entry here.
    const std::map<std::string, std::string> samples{{"WIDTH", "9"},      {"ENDING", "lf"},
                                                     {"UNIT", "columns"}, {"COLUMNS", "4"},
                                                     {"SIZE", "wide"},    {"KIND", "auto"}};
    const std::vector<std::string> listed = OptionsListedIn(HelpText());
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(listed.empty());
    for (std::string option : listed) {
        // The loop variable is a copy because it is rewritten here: for "--width=WIDTH" the name
        // "WIDTH" is looked up and the option becomes "--width=9".
        if (const std::size_t equals = option.find('='); equals != std::string::npos) {
            const auto sample = samples.find(option.substr(equals + 1));
            // Stops before sample is dereferenced when the argument name has no entry.
            ASSERT_NE(sample, samples.end()) << "no sample argument for " << option;
            option = option.substr(0, equals + 1) + sample->second;
        }
        // The operand "a" serves more than one purpose. It is the file that -i requires, and after
        // a bare -w it becomes the width, which the parser accepts because it does not check that
        // text.
        const auto parsed = Parse({option, "a"});
        EXPECT_TRUE(std::holds_alternative<CommandLine>(parsed)) << option;
    }
}

}  // namespace
}  // namespace foldwright::cli

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/CommandLine.h"
#include "tests/cli/ChildProcess.h"
#include "tests/cli/FedStreams.h"
#include "tests/support/NamedCase.h"
#include "tests/support/TemporaryFolder.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using testing::Child;
using testing::Descriptor;
using testing::FedSource;
using testing::Finished;
using testing::OpenFile;
using testing::PseudoTerminal;
using testing::ReadFile;
using testing::RunCli;
using testing::Streams;
using testing::TemporaryFolder;
using testing::WaitFor;

const std::string Question =
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?";
const std::string SourceText = "The quick brown fox jumps over the lazy dog\n";
// Written with LF, the line end of Linux, unless --line-ending asks for another.
const std::string ConvertedAt10 = "The quick\nbrown fox\njumps over\nthe lazy\ndog\n";
// Not empty, so that a test can watch the converter truncate the file, and different from any
// converted text, so that leftovers show.
const std::string OldDestination = "an older save file\r\n";

// GoogleTest builds a new fixture object for each test, so no test sees the files of another one.
class CliProcess : public ::testing::Test {
protected:
    // Puts the paths of this test's files in place of {src}, {dst} and {dir}.
    std::string Fill(std::string text) const {
        for (const auto& [token, value] : {std::pair<std::string, std::string>{"{src}", source},
                                           {"{dst}", destination},
                                           {"{dir}", folder.path().string()}}) {
            // The search resumes behind the inserted value, so a path that happens to contain the
            // token itself is not replaced again, which could go on without end.
            for (auto at = text.find(token); at != std::string::npos;
                 at = text.find(token, at + value.size())) {
                text.replace(at, token.size(), value);
            }
        }
        return text;
    }

    // Fills each argument by itself, so a path with blanks stays one argument.
    std::vector<std::string> Fill(const std::vector<std::string>& texts) const {
        std::vector<std::string> filled;
        for (const auto& text : texts) {
            filled.push_back(Fill(text));
        }
        return filled;
    }

    // Declared before the two paths because members are initialized in this order and both
    // initializers use the folder.
    TemporaryFolder folder;
    const std::string source = folder.write("in.txt", SourceText);
    // Only a path: the file does not exist until a test writes "out.txt" or the converter creates
    // it. Tests rely on this when they check that nothing was converted.
    const std::string destination = folder.file("out.txt");
};

// Whether the converter holds a new copy open in `folder`, which it makes only once the notice
// of an interruption is armed: an unnamed file shows in /proc as the folder's "#inode
// (deleted)", a named one by its hidden name.
bool HoldsNewCopy(pid_t pid, const fs::path& folder) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.starts_with((folder / "#").string()) ||
            target.find(".foldwright-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The names in `folder`: a copy left behind would show here.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// --- Conversions: exit 0 for converted, 1 for everything else --------------------------------

struct ConversionCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // Expected standard error in full; it may hold the same placeholders as the arguments.
    std::string err;
    std::optional<std::string> destination;  // what the save file holds; none: not created
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the case would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class Conversions : public CliProcess, public ::testing::WithParamInterface<ConversionCase> {};

// RunCli puts standard input on /dev/null, so the width question cannot be answered here and only
// -y lets a small width through. The source is compared at the end of every case, including those
// that are refused.
TEST_P(Conversions, ExitWithTheirStatusAndReportOnStandardErrorOnly) {
    const ConversionCase& c = GetParam();
    const Finished finished = RunCli(Fill(c.arguments));
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, Fill(c.err));
    EXPECT_EQ(finished.out, "");
    // A refused conversion must not even leave an empty save file, so the file's absence is
    // checked rather than its content.
    if (!c.destination) {
        EXPECT_FALSE(fs::exists(destination));
    } else {
        EXPECT_EQ(ReadFile(destination), *c.destination);
    }
    EXPECT_EQ(ReadFile(source), SourceText);
}

// Success is quiet: nothing is printed unless asked for with -v.
const std::string Complete = "";
// What a width below 20 yields without -y when standard input is not a terminal: the question is
// still shown, followed by the answer taken and the reason for it.
const std::string AnsweredNo =
    "foldwright-cli: " + Question + " no (standard input is not a terminal; --yes answers yes)\n";

INSTANTIATE_TEST_SUITE_P(
    ExitStatus, Conversions,
    ::testing::Values(
        ConversionCase{"converted_at_seventy",
                       {"{src}", "{dst}"},
                       0,
                       Complete,
                       "The quick brown fox jumps over the lazy dog\n"},
        ConversionCase{"small_width_with_yes",
                       {"-w", "10", "-y", "{src}", "{dst}"},
                       0,
                       Complete,
                       ConvertedAt10},
        ConversionCase{"without_flushing_to_the_disk",
                       {"--no-sync", "-w", "10", "-y", "{src}", "{dst}"},
                       0,
                       Complete,
                       ConvertedAt10},
        ConversionCase{"small_width_long_options",
                       {"--width=10", "--yes", "{src}", "{dst}"},
                       0,
                       Complete,
                       ConvertedAt10},
        ConversionCase{"negative_width_with_yes",
                       {"-w", "-9", "-y", "{src}", "{dst}"},
                       0,
                       "foldwright-cli: warning: 9 lines have a word longer than 0 "
                       "characters; each such word was written whole on a line of its own.\n",
                       "The\nquick\nbrown\nfox\njumps\nover\nthe\nlazy\ndog\n"},
        // The warning gives the width that wrapping used: 4.5 rounds half to even.
        ConversionCase{"warning_gives_the_rounded_width",
                       {"-w", " 4.5 ", "-y", "{src}", "{dst}"},
                       0,
                       "foldwright-cli: warning: 3 lines have a word longer than 4 "
                       "characters; each such word was written whole on a line of its own.\n",
                       "The\nquick\nbrown\nfox\njumps\nover\nthe\nlazy\ndog\n"},
        ConversionCase{"small_width_without_a_terminal_is_declined",
                       {"-w", "10", "{src}", "{dst}"},
                       1,
                       AnsweredNo,
                       std::nullopt},
        ConversionCase{"same_file",
                       {"{src}", "{dir}/./in.txt"},
                       1,
                       "foldwright-cli: \"Source\" and \"Save\" files can not be the same.\n",
                       std::nullopt},
        ConversionCase{"missing_source",
                       {"{dir}/missing.txt", "{dst}"},
                       1,
                       "foldwright-cli: Could not open the source file \"{dir}/missing.txt\": No "
                       "such file or directory.\n",
                       std::nullopt},
        // A name cannot move the cursor or pose as a line of its own.
        ConversionCase{
            "name_with_control_characters",
            {"{dir}/a\x1B[2J\nfoldwright-cli: Conversion complete.\xFF", "{dst}"},
            1,
            "foldwright-cli: Could not open the source file \"{dir}/a\\e[2J\\nfoldwright-"
            "cli: Conversion complete.\\xFF\": No such file or directory.\n",
            std::nullopt},
        ConversionCase{"width_not_a_number",
                       {"-w", "abc", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number, such as 70.\n",
                       std::nullopt},
        ConversionCase{"empty_width",
                       {"--width=", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number, such as 70.\n",
                       std::nullopt},
        ConversionCase{"width_out_of_range",
                       {"-y", "-w", "99999", "{src}", "{dst}"},
                       1,
                       "foldwright-cli: The line width must be a number from -32768 to 32767.\n",
                       std::nullopt}),
    testing::NamedCase());

// "(None)" is what the window's labels show before a file is chosen; on the command line it is a
// name like any other, as source and as destination.
TEST_F(CliProcess, ConvertsFilesNamedAsTheWindowsEmptyCaption) {
    const std::string here = folder.path().string();
    folder.write("(None)", SourceText);
    Finished finished = RunCli({"-w", "10", "-y", "(None)", "out.txt"}, here);
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);

    finished = RunCli({"-w", "10", "-y", "in.txt", "(None)"}, here);
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(ReadFile(folder.file("(None)")), ConvertedAt10);
    EXPECT_EQ(ReadFile(source), SourceText);
}

// The save file exists beforehand, so this shows that the question is settled before the file is
// opened for truncation.
TEST_F(CliProcess, DeclinedWidthLeavesAnExistingDestinationAsItWas) {
    folder.write("out.txt", OldDestination);
    const Finished finished = RunCli({"-w", "5", source, destination});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, AnsweredNo);
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

// /dev/full can be opened, but each write to it fails with "No space left on device". The failure
// therefore comes after the save file was opened, which is why the message also calls it
// incomplete.
TEST_F(CliProcess, FullDeviceFailsAndNeverReportsCompletion) {
    const Finished finished = RunCli({source, "/dev/full"});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err,
              "foldwright-cli: Could not write the save file \"/dev/full\": No space left on "
              "device. The save file \"/dev/full\" is incomplete.\n");
    EXPECT_EQ(finished.out, "");
}

// Paths reach the converter untouched: a leading dash after "--", blanks, '$' and '*' included.
TEST_F(CliProcess, TakesPathsLiterallyAfterDoubleDash) {
    // The names are relative and the converter runs inside the folder; with a full path in front,
    // the argument would not begin with a dash and "--" would not be tested.
    folder.write("-in $HOME *.txt", SourceText);
    const Finished finished = RunCli(
        {"-w", "10", "-y", "--", "-in $HOME *.txt", "-out $HOME *.txt"}, folder.path().string());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(ReadFile(folder.path() / "-out $HOME *.txt"), ConvertedAt10);
}

// --- Files locked by another program --------------------------------------------------------

// flock(1) holds a lock on one of the files while it runs the converter, as any program may: the
// converter cannot tell it from another conversion, and its message says either.
struct LockedCase {
    const char* name;
    const char* lock;  // flock(1)'s option
    const char* lockedFile;
    int status;
    std::string err;
    std::string destination;
};

void PrintTo(const LockedCase& c, std::ostream* os) {
    *os << c.name;
}

class LockedByAnotherProgram : public CliProcess,
                               public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedByAnotherProgram, IsRefusedAsInUseByAnotherProgramOrConversion) {
    const LockedCase& c = GetParam();
    folder.write("out.txt", OldDestination);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished = Child("/usr/bin/flock",
                                    {c.lock, "--nonblock", "--close", Fill(c.lockedFile),
                                     FOLDWRIGHT_CLI_PATH, "-y", "-w", "10", source, destination},
                                    devNull.get())
                                  .finish();
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, Fill(c.err));
    EXPECT_EQ(ReadFile(destination), c.destination);
    EXPECT_EQ(ReadFile(source), SourceText);
}

INSTANTIATE_TEST_SUITE_P(
    Flock, LockedByAnotherProgram,
    ::testing::Values(
        LockedCase{"source_being_written", "--exclusive", "{src}", 1,
                   "foldwright-cli: The source file \"{src}\" is being written by another "
                   "program or conversion. Nothing was changed.\n",
                   OldDestination},
        LockedCase{"destination_being_written", "--exclusive", "{dst}", 1,
                   "foldwright-cli: The save file \"{dst}\" is in use by another program or "
                   "conversion. Nothing was changed.\n",
                   OldDestination},
        LockedCase{"destination_being_read", "--shared", "{dst}", 1,
                   "foldwright-cli: The save file \"{dst}\" is in use by another program or "
                   "conversion. Nothing was changed.\n",
                   OldDestination},
        // Readers share a source.
        LockedCase{"source_being_read", "--shared", "{src}", 0, "", ConvertedAt10}),
    testing::NamedCase());

// --- Interactive answers through a real terminal ---------------------------------------------

struct TypedCase {
    const char* name;
    const char* typed;
    int status;
    // Everything on standard error, the question included. The typed answer is not part of it,
    // because the terminal's echo goes to the terminal and standard error is a pipe.
    std::string err;
    std::optional<std::string> destination;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalAnswers : public CliProcess, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TerminalAnswers, DecideTheWidthQuestion) {
    const TypedCase& c = GetParam();
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test program
    // itself.
    const Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        GTEST_SKIP() << "no pseudo-terminal here";
    }
    // The terminal side can be opened only after grantpt and unlockpt. Both ends stay open until
    // the converter has finished; closing the master earlier would hang up the terminal.
    const Descriptor terminal(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(terminal.get(), 0);
    const std::string typed = c.typed;
    // The answer is written before the converter starts and waits in the terminal's input queue
    // until it is read, so no timing is involved.
    ASSERT_EQ(::write(master.get(), typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    const Finished finished = RunCli({"-w", "10", source, destination}, terminal.get());
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, c.err);
    EXPECT_EQ(finished.out, "");
    if (!c.destination) {
        EXPECT_FALSE(fs::exists(destination));
    } else {
        EXPECT_EQ(ReadFile(destination), *c.destination);
    }
}

// Both "y" and "yes" accept; "n" and a word such as "sure" decline with status 1. Nothing follows
// the question in either case, because success prints nothing without -v and a typed refusal needs
// no explanation.
INSTANTIATE_TEST_SUITE_P(
    Typed, TerminalAnswers,
    ::testing::Values(
        TypedCase{"yes", "yes\n", 0, "foldwright-cli: " + Question + " [y/N] " + Complete,
                  ConvertedAt10},
        TypedCase{"y", "y\n", 0, "foldwright-cli: " + Question + " [y/N] " + Complete,
                  ConvertedAt10},
        TypedCase{"n", "n\n", 1, "foldwright-cli: " + Question + " [y/N] ", std::nullopt},
        TypedCase{"anything_else", "sure\n", 1, "foldwright-cli: " + Question + " [y/N] ",
                  std::nullopt}),
    testing::NamedCase());

// --- Usage: exit 2 with a usage line ---------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    // The part between the program's name and the hint about --help, which the test adds itself.
    std::string complaint;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongUsage : public CliProcess, public ::testing::WithParamInterface<UsageCase> {};

// Status 2 sets a wrong command line apart from a conversion that was refused or failed, which
// ends with 1.
TEST_P(WrongUsage, ExitsWithTwoAndAHintAndConvertsNothing) {
    const UsageCase& c = GetParam();
    const Finished finished = RunCli(Fill(c.arguments));
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.err, "foldwright-cli: " + Fill(c.complaint) +
                                "\nTry 'foldwright-cli --help' for more information.\n");
    EXPECT_EQ(finished.out, "");
    EXPECT_FALSE(fs::exists(destination));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongUsage,
    ::testing::Values(UsageCase{"three_paths",
                                {"{src}", "{dst}", "{dir}/more.txt"},
                                "extra operand \"{dir}/more.txt\""},
                      UsageCase{"unknown_line_ending",
                                {"--line-ending=dos", "{src}", "{dst}"},
                                "--line-ending takes crlf, lf or native, not \"dos\""},
                      UsageCase{"unknown_option", {"-x", "{src}", "{dst}"}, "unknown option -x"},
                      UsageCase{"width_without_text", {"{src}", "{dst}", "-w"}, "-w needs a width"},
                      UsageCase{"unknown_option_with_controls",
                                {"--\x1B]0;owned\x07", "{src}", "{dst}"},
                                "unknown option --\\e]0;owned\\x07"},
                      UsageCase{"unknown_short_option_with_controls",
                                {"-\x1B", "{src}", "{dst}"},
                                "unknown option -\\e"}),
    testing::NamedCase());

// --- Standard streams and quiet success -----------------------------------------------------

// A missing operand is the standard stream, so that the converter stands in a pipeline as a
// filter does.
struct FilterCase {
    const char* name;
    std::vector<std::string> arguments;
    // When false, standard input is /dev/null, so the expected output can come only from the file
    // named in the arguments.
    bool sourceOnStandardInput;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class AsAFilter : public CliProcess, public ::testing::WithParamInterface<FilterCase> {};

// Standard output must hold the wrapped text and nothing else, since the next program in a
// pipeline would read any message as data. No file may appear at the save path either.
TEST_P(AsAFilter, TheConverterWritesTheWrappedSourceToStandardOutput) {
    const FilterCase& c = GetParam();
    const Descriptor in = OpenFile(c.sourceOnStandardInput ? source : "/dev/null", O_RDONLY);
    const Finished finished = RunCli(Fill(c.arguments), in.get());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.out, ConvertedAt10);
    EXPECT_EQ(finished.err, "");
    EXPECT_FALSE(fs::exists(destination));
}

// Options may stand before or after the operands. "-yw10" joins -y with -w and its value, so it
// means the same as "-w 10 -y".
INSTANTIATE_TEST_SUITE_P(
    Operands, AsAFilter,
    ::testing::Values(FilterCase{"no_operand", {"-w", "10", "-y"}, true},
                      FilterCase{"dashes", {"-w", "10", "-y", "-", "-"}, true},
                      FilterCase{"dash_alone", {"-", "-w", "10", "-y"}, true},
                      FilterCase{"source_alone", {"-w", "10", "-y", "{src}"}, false},
                      FilterCase{"source_and_dash", {"{src}", "-", "-yw10"}, false}),
    testing::NamedCase());

// --line-ending chooses what ends every written line, whatever ended the source's lines, into a
// file or down a pipe.
struct EndingCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::optional<std::string> destination;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEndingsWritten : public CliProcess, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LineEndingsWritten, AreTheOnesAskedFor) {
    const EndingCase& c = GetParam();
    // Three kinds of line ending in one source: CR LF, a lone CR and LF. It is read as three
    // lines, "The quick brown fox", "jumps over" and "the lazy dog", which at width 10 become
    // five.
    folder.write("mixed.txt", "The quick brown fox\r\njumps over\rthe lazy dog\n");
    // Each case reads the source from standard input, including the one that names "-" and a save
    // file.
    const Descriptor in = OpenFile(folder.file("mixed.txt"), O_RDONLY);
    const Finished finished = RunCli(Fill(c.arguments), in.get());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(finished.out, c.out);
    if (c.destination) {
        EXPECT_EQ(ReadFile(destination), *c.destination);
    }
}

// The two expected texts have the same cuts and differ in their line endings alone, so a mismatch
// points to the ending and not to the wrapping.
const std::string MixedAt10Lf = "The quick\nbrown fox\njumps over\nthe lazy\ndog\n";
const std::string MixedAt10CrLf = "The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n";

INSTANTIATE_TEST_SUITE_P(
    Options, LineEndingsWritten,
    ::testing::Values(
        EndingCase{"lf_down_a_pipe", {"-yw10", "--line-ending=lf"}, MixedAt10Lf, std::nullopt},
        EndingCase{
            "lf_into_a_file", {"-yw10", "--line-ending", "lf", "-", "{dst}"}, "", MixedAt10Lf},
        // LF, as fold, fmt and cat keep it, is the line end of Linux.
        EndingCase{"lf_by_default", {"-yw10"}, MixedAt10Lf, std::nullopt},
        EndingCase{"lf_by_default_into_a_file", {"-yw10", "-", "{dst}"}, "", MixedAt10Lf},
        EndingCase{"native_is_lf", {"-yw10", "--line-ending=native"}, MixedAt10Lf, std::nullopt},
        EndingCase{"crlf_asked_for", {"-yw10", "--line-ending=crlf"}, MixedAt10CrLf, std::nullopt},
        EndingCase{"crlf_into_a_file",
                   {"-yw10", "--line-ending", "crlf", "-", "{dst}"},
                   "",
                   MixedAt10CrLf}),
    testing::NamedCase());

// The measure's options reach the conversion, down a pipe and into a file alike: a wide
// character counts two columns, and a quoted line keeps its markers.
struct MeasureRun {
    const char* name;
    std::vector<std::string> arguments;
    std::string source;
    std::string out;
};

void PrintTo(const MeasureRun& c, std::ostream* os) {
    *os << c.name;
}

class MeasuresAsked : public CliProcess, public ::testing::WithParamInterface<MeasureRun> {};

TEST_P(MeasuresAsked, WrapAsTheOptionsSay) {
    const MeasureRun& c = GetParam();
    folder.write("measured.txt", c.source);
    const Descriptor in = OpenFile(folder.file("measured.txt"), O_RDONLY);
    const Finished finished = RunCli(Fill(c.arguments), in.get());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Options, MeasuresAsked,
    ::testing::Values(
        MeasureRun{"characters_by_default", {"-yw10"}, "中文中文中 文字\n", "中文中文中 文字\n"},
        MeasureRun{
            "columns", {"-yw10", "--count=columns"}, "中文中文中 文字\n", "中文中文中\n文字\n"},
        MeasureRun{"tab_width",
                   {"-yw12", "--count=columns", "--tab-width=4"},
                   "ab\tcd efgh\n",
                   "ab\tcd efgh\n"},
        MeasureRun{"ambiguous_wide",
                   {"-yw6", "--count=columns", "--ambiguous=wide"},
                   "±± ±±\n",
                   "±±\n±±\n"},
        MeasureRun{"prefix_auto",
                   {"-w20", "--prefix=auto"},
                   "> > quoted reply text goes here\n",
                   "> > quoted reply\n> > text goes here\n"}),
    testing::NamedCase());

// foldwright-cli -w 10 -y < in.txt > out.txt, as fold is used.
TEST_F(CliProcess, FiltersStandardInputIntoTheFileThatStandardOutputIsRedirectedTo) {
    folder.write("out.txt", OldDestination);
    const Descriptor in = OpenFile(source, O_RDONLY);
    // O_TRUNC does what the shell does for ">": the old content is gone before the converter
    // starts, and the converter just writes to the open descriptor.
    const Descriptor out = OpenFile(destination, O_WRONLY | O_TRUNC);
    const Finished finished =
        Child(FOLDWRIGHT_CLI_PATH, {"-w", "10", "-y"}, Streams{in.get(), out.get()}).finish();
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
}

// With ">> log" the log keeps what it held: standard output is written where it stands.
TEST_F(CliProcess, AppendsToStandardOutputWithoutEmptyingIt) {
    folder.write("log.txt", OldDestination);
    // O_APPEND does what the shell does for ">>". If the converter truncated its standard output
    // as it does a named save file, the old line would be missing from the log.
    const Descriptor log = OpenFile(folder.file("log.txt"), O_WRONLY | O_APPEND);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished = Child(FOLDWRIGHT_CLI_PATH, {"-w", "10", "-y", source, "-"},
                                    Streams{devNull.get(), log.get()})
                                  .finish();
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(ReadFile(folder.file("log.txt")), OldDestination + ConvertedAt10);
}

// foldwright-cli - - < a >> a: the streams are one file.
TEST_F(CliProcess, RefusesStandardInputAndOutputThatAreOneFile) {
    // Two separate opens of one file share neither descriptor nor name on the command line, so the
    // converter has to recognize the file itself. Without the refusal, its output would be
    // appended to the source it is reading.
    const Descriptor in = OpenFile(source, O_RDONLY);
    const Descriptor out = OpenFile(source, O_WRONLY | O_APPEND);
    const Finished finished =
        Child(FOLDWRIGHT_CLI_PATH, {"-", "-"}, Streams{in.get(), out.get()}).finish();
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "foldwright-cli: \"Source\" and \"Save\" files can not be the same.\n");
    EXPECT_EQ(ReadFile(source), SourceText);
}

TEST_F(CliProcess, ReachesAFileNamedDashAsDotSlashDash) {
    folder.write("-", SourceText);
    // A bare "-" would mean standard input. "out.txt" is relative to the folder the converter runs
    // in and is therefore the same file as `destination`.
    const Finished finished = RunCli({"-w", "10", "-y", "./-", "out.txt"}, folder.path().string());
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
}

// Japanese without blanks breaks between its characters with --cjk-breaks, and not without it,
// where the one run is written whole and counted overlong.
TEST_F(CliProcess, BreaksJapaneseBetweenItsCharactersWhenAsked) {
    folder.write("ja.txt", "今日は、晴れ。\n");
    const std::string japanese = folder.file("ja.txt");
    const Finished broken = RunCli({"--cjk-breaks", "-yw", "3", japanese, destination});
    EXPECT_EQ(broken.status, 0) << broken.err;
    EXPECT_EQ(broken.err, "");
    EXPECT_EQ(ReadFile(destination), "今日\nは、晴\nれ。\n");
    const Finished whole = RunCli({"-yw", "3", japanese, destination});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.err.find("warning:"), std::string::npos) << whole.err;
    EXPECT_EQ(ReadFile(destination), "今日は、晴れ。\n");
}

// In place too, each file measured and broken as asked.
TEST_F(CliProcess, BreaksJapaneseInPlaceWhenAsked) {
    const std::string japanese = folder.write("ja.txt", "今日は、晴れ。\n");
    const Finished finished = RunCli({"-i", "--cjk-breaks", "-yw", "3", japanese});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(ReadFile(japanese), "今日\nは、晴\nれ。\n");
}

TEST_F(CliProcess, SaysConversionCompleteOnlyWhenVerbose) {
    // The width is the default 70, so no question and no warning mix with the one line that -v
    // adds.
    const Finished finished = RunCli({"-v", source, destination});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "foldwright-cli: Conversion complete.\n");
}

TEST_F(CliProcess, RefusesAWideSourceOnStandardInputToo) {
    // The length 4 is given because the text contains a zero byte, where a plain C string would
    // end. The literal is split after \xFE because "a" is a hexadecimal digit and would otherwise
    // be read as part of that escape. The bytes are the UTF-16 little-endian byte-order mark and
    // the letter "a".
    const std::string wide = folder.write("wide.txt", std::string("\xFF\xFE"
                                                                  "a\0",
                                                                  4));
    const Descriptor in = OpenFile(wide, O_RDONLY);
    const Finished finished = RunCli({"-", destination}, in.get());
    EXPECT_EQ(finished.status, 1);
    // A source without a name is called "(standard input)" in messages, where a file would show
    // its path.
    EXPECT_EQ(finished.err,
              "foldwright-cli: The source file \"(standard input)\" is UTF-16 text, which can not "
              "be converted. Save it as UTF-8 text first.\n");
    EXPECT_FALSE(fs::exists(destination));
}

struct InformationCase {
    const char* name;
    // The single argument the converter gets; both options print to standard output and convert
    // nothing.
    const char* option;
};

class InformationOnAFullDevice : public CliProcess,
                                 public ::testing::WithParamInterface<InformationCase> {};

// Output to standard output may be buffered, so a failed write may not show before the flush at
// the end. The converter has to notice it and exit with 1, or a script that saves the help text
// would take an empty file for success.
TEST_P(InformationOnAFullDevice, FailsWithAMessage) {
    const Descriptor full = OpenFile("/dev/full", O_WRONLY);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished =
        Child(FOLDWRIGHT_CLI_PATH, {GetParam().option}, Streams{devNull.get(), full.get()})
            .finish();
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err,
              "foldwright-cli: could not write to standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, InformationOnAFullDevice,
                         ::testing::Values(InformationCase{"help", "--help"},
                                           InformationCase{"version", "--version"}),
                         testing::NamedCase());

// --- On a terminal ---------------------------------------------------------------------------

// The width question, asked on the terminal that controls the program while the source comes on
// standard input. `script` gives the converter a terminal of its own to control.
TEST_F(CliProcess, AsksTheWidthQuestionOnTheControllingTerminalWhenTheSourceIsStandardInput) {
    // The test depends on an outside program, so it is skipped rather than failed where that
    // program is not installed.
    if (!fs::exists("/usr/bin/script")) {
        GTEST_SKIP() << "no script(1) here";
    }
    PseudoTerminal typist;
    ASSERT_TRUE(typist.ok());
    const std::string typed = "y\n";
    // Typed ahead: the answer waits in the terminal until script passes it on to the terminal it
    // makes for the converter.
    ASSERT_EQ(::write(typist.master.get(), typed.data(), typed.size()), 2);
    // script hands this text to a shell, which does the "<" redirection. The quotes keep blanks in
    // the paths from splitting them.
    const std::string command =
        std::string(FOLDWRIGHT_CLI_PATH) + " -w 10 - '" + destination + "' < '" + source + "'";
    // -q leaves out script's own start and end lines, -e makes it exit with the converter's
    // status, and the record of the session goes to /dev/null.
    const Finished finished = Child("/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"},
                                    Streams{typist.terminal->get()})
                                  .finish();
    EXPECT_EQ(finished.status, 0) << finished.out << finished.err;
    // script copies what appears on the inner terminal to its standard output, so the question is
    // searched for there, among echoed input and other text, instead of being compared exactly
    // with standard error.
    EXPECT_NE(finished.out.find(Question + " [y/N] "), std::string::npos) << finished.out;
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
}

TEST_F(CliProcess, CountsTheQuestionAsNoWhenStandardInputIsTheSourceAndThereIsNoTerminal) {
    const Descriptor in = OpenFile(source, O_RDONLY);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    // A session of its own has no controlling terminal.
    const Finished finished =
        Child("/usr/bin/setsid", {FOLDWRIGHT_CLI_PATH, "-w", "10", "-", destination}, in.get())
            .finish();
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "foldwright-cli: " + Question +
                                " no (the source is standard input and there is no terminal; "
                                "--yes answers yes)\n");
    EXPECT_FALSE(fs::exists(destination));
}

// A conversion of more than a second draws a progress line on a terminal and clears it at the
// end; with --no-progress, or when standard error is not a terminal, nothing is drawn.
class ProgressOnATerminal : public CliProcess, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgressOnATerminal, IsDrawnAfterASecondAndClearedAtTheEnd) {
    // True when the progress line should be drawn, false when --no-progress turns it off.
    const bool wanted = GetParam();
    PseudoTerminal screen;
    ASSERT_TRUE(screen.ok());
    FedSource fed(folder);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    std::vector<std::string> arguments{fed.path, destination};
    if (!wanted) {
        arguments.insert(arguments.begin(), "--no-progress");
    }
    // Standard error alone is on the terminal. What arrives on the screen is therefore the
    // progress line or an error message, not converted text.
    Child converter(FOLDWRIGHT_CLI_PATH, arguments,
                    Streams{devNull.get(), -1, screen.terminal->get()});
    // Feeding can start only once the converter has opened the source for reading.
    ASSERT_TRUE(fed.connect());
    std::string drawn;
    // 1.6 seconds is long enough to pass the one second after which the line is first drawn, with
    // some room for a slow start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1600);
    while (std::chrono::steady_clock::now() < until) {
        std::string line;
        // 800 times "word " makes a line of 4000 bytes; at one line per 50 ms, at most about 32 of
        // them are fed, so time and not size makes the conversion long.
        for (int i = 0; i < 800; ++i) {
            line += "word ";
        }
        fed.feed(line + "\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Reading in each round also empties the terminal's buffer, so that the converter does not
        // get stuck writing to a full one.
        drawn += screen.read();
    }
    // Closing ends the source. Without it the converter would go on waiting for more and finish()
    // would kill it at its deadline.
    fed.close();
    const Finished finished = converter.finish();
    // Read again after the end, because the clearing of the line is the last thing drawn.
    drawn += screen.read();
    EXPECT_EQ(finished.status, 0);
    if (wanted) {
        // A carriage return goes to the start of the line and "ESC [K" erases to its end, so each
        // drawing replaces the one before. The same sequence with nothing behind it, checked
        // below, is what clears the line.
        EXPECT_NE(drawn.find("\r\x1B[Kfoldwright-cli: "), std::string::npos) << drawn;
        EXPECT_NE(drawn.find(" written, "), std::string::npos) << drawn;
        EXPECT_TRUE(drawn.ends_with("\r\x1B[K")) << drawn;
    } else {
        EXPECT_EQ(drawn, "");
    }
}

// The flag's values become the test names "shown" and "turned_off".
INSTANTIATE_TEST_SUITE_P(Flags, ProgressOnATerminal, ::testing::Bool(), [](const auto& i) {
    return std::string(i.param ? "shown" : "turned_off");
});

// --- Interruptions ----------------------------------------------------------------------------

class Interruptions : public CliProcess, public ::testing::WithParamInterface<int> {};

// An existing save file stays as it was until the new copy is whole, and a new one does not
// appear: an interruption says so, and leaves nothing beside it.
TEST_P(Interruptions, WhileTheNewCopyIsWrittenSayTheSaveFileIsAsItWasAndEndByTheSignal) {
    const int signal = GetParam();
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "an existing save file" : "no save file yet");
        fs::remove(destination);
        if (existed) {
            folder.write("out.txt", OldDestination);
        }
        FedSource fed(folder);
        const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        Child converter(FOLDWRIGHT_CLI_PATH, {fed.path, destination}, devNull.get());
        ASSERT_TRUE(fed.connect());
        fed.feed("The first words of a source that goes on and on");
        ASSERT_TRUE(WaitFor([&] { return HoldsNewCopy(converter.pid(), folder.path()); }))
            << "the new copy was never made";
        ::kill(converter.pid(), signal);
        const Finished finished = converter.finish();
        EXPECT_EQ(finished.signal, signal);
        EXPECT_EQ(finished.err, "foldwright-cli: Interrupted. The save file \"" + destination +
                                    (existed ? "\" was not changed.\n" : "\" was not created.\n"));
        if (existed) {
            EXPECT_EQ(ReadFile(destination), OldDestination);
        }
        fed.close();
        fs::remove(fed.path);
        const std::vector<std::string> left = existed
                                                  ? std::vector<std::string>{"in.txt", "out.txt"}
                                                  : std::vector<std::string>{"in.txt"};
        EXPECT_EQ(Names(folder.path()), left);
    }
}

// A file with a second name is written where it stands, so an interruption leaves it
// incomplete, and says so.
TEST_P(Interruptions, WhileASaveFileWrittenInPlaceIsIncompleteSayItIsAndEndByTheSignal) {
    const int signal = GetParam();
    folder.write("out.txt", OldDestination);
    fs::create_hard_link(destination, folder.file("second-name.txt"));
    FedSource fed(folder);
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child converter(FOLDWRIGHT_CLI_PATH, {fed.path, destination}, devNull.get());
    ASSERT_TRUE(fed.connect());
    fed.feed("The first words of a source that goes on and on");
    ASSERT_TRUE(WaitFor([&] { return fs::file_size(destination) == 0; }))
        << "the save file was never emptied";
    ::kill(converter.pid(), signal);
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, signal);
    EXPECT_EQ(finished.err, "foldwright-cli: Interrupted. The save file \"" + destination +
                                "\" is incomplete.\n");
}

TEST_P(Interruptions, BeforeTheSaveFileIsTouchedEndTheProgramSilentlyAndChangeNothing) {
    const int signal = GetParam();
    folder.write("out.txt", OldDestination);
    FedSource fed(folder);  // nobody writes to it: the converter waits to open it
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child converter(FOLDWRIGHT_CLI_PATH, {fed.path, destination}, devNull.get());
    // Nothing outside the converter shows that it has reached the open, so the test gives it a
    // fixed time to start. Opening a named pipe for reading then blocks until someone opens it for
    // writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(converter.pid(), signal);
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, signal);
    // No notice here: the save file still holds its old text, so there is nothing incomplete to
    // report.
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

// The tests are named after the signals, "INT", "TERM" and "HUP". The list also serves the
// Interruptions test further down that has a slow reader.
INSTANTIATE_TEST_SUITE_P(Signals, Interruptions, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& i) { return std::string(sigabbrev_np(i.param)); });

// --- Layered file systems --------------------------------------------------------------------

// On an overlay mount, opening a lower file for writing through a link copies it up into a new
// file: the source's identity taken when it opened no longer matches the destination's. The
// layers stand on a fresh tmpfs inside a private mount namespace, so nothing outlives the test.
// Several megabytes of lines to wrap: many blocks written, so that a write fails or waits midway
// (the core's tests run the same faults with the writing thread forced).
std::string LargeSource(const TemporaryFolder& folder) {
    // Numbered words, "word0 word1 ...", up to just over 1000 characters, so that each source line
    // is cut many times at width 70.
    std::string line;
    for (int i = 0; line.size() < 1000; ++i) {
        line += "word" + std::to_string(i) + " ";
    }
    line += "\n";
    std::string text;
    // More than 4 MiB in total, far beyond what a pipe holds by default, so a converter writing to
    // a pipe has to wait for its reader.
    while (text.size() < 4 * 1024 * 1024) {
        text += line;
    }
    return folder.write("large.txt", text);
}

// Runs the shell script `text` in a private mount namespace, with a fresh folder for its mounts
// as $1, the converter as $2 and `more` after them. A script that cannot mount what it needs
// exits with 77: the test is skipped then, but on CI, which runs as root, where it must work.
std::optional<Finished> RunWithPrivateMounts(const TemporaryFolder& folder, const std::string& text,
                                             const std::vector<std::string>& more = {}) {
    const std::string script = folder.write("mounts.sh", text);
    fs::create_directory(folder.path() / "mnt");
    std::vector<std::string> arguments{
        "--mount",          "--propagation", "private",
        "/bin/sh",          script,          (folder.path() / "mnt").string(),
        FOLDWRIGHT_CLI_PATH};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Finished finished = Child("/usr/bin/unshare", arguments, devNull.get()).finish();
    if (finished.status == 77 || (finished.status != 0 && finished.out.empty())) {
        const std::string why = "cannot mount here (" + finished.err + ")";
        if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
            ADD_FAILURE() << why << "; CI runs as root, where it must work";
        } else {
            std::cerr << "skipped: " << why << "\n";
        }
        return std::nullopt;
    }
    return finished;
}

// On an overlay mount, opening a lower file for writing through a link copies it up into a new
// file: the source's identity taken when it opened no longer matches the destination's. The
// layers stand on a fresh tmpfs inside a private mount namespace, so nothing outlives the test.
TEST_F(CliProcess, RefusesASourceReachedThroughALinkOnAnOverlayMount) {
    const std::optional<Finished> finished = RunWithPrivateMounts(folder, R"(
root=$1; cli=$2
mount -t tmpfs tmpfs "$root" || exit 77
mkdir "$root/lower" "$root/upper" "$root/work" "$root/merged"
seq 1 200000 > "$root/lower/x.txt"
ln "$root/lower/x.txt" "$root/lower/x2.txt"
ln -s x.txt "$root/lower/link.txt"
mount -t overlay overlay -o "lowerdir=$root/lower,upperdir=$root/upper,workdir=$root/work" \
    "$root/merged" || exit 77
cd "$root/merged" || exit 77
"$cli" x.txt link.txt
echo "exit $?"
seq 1 200000 | cmp -s - x.txt && echo "source intact"
)");
    if (!finished) {
        GTEST_SKIP();
    }
    EXPECT_EQ(finished->out, "exit 1\nsource intact\n");
    EXPECT_EQ(finished->err,
              "foldwright-cli: \"Source\" and \"Save\" files can not be the same.\n");
}

// The lower layer's file named as the destination of its own merged file: the new copy takes
// the lower file's place only once the whole source has been read through the merged one.
TEST_F(CliProcess, ConvertsAMergedFileIntoItsOwnLowerLayerFromTheWholeSource) {
    const std::optional<Finished> finished = RunWithPrivateMounts(folder, R"(
root=$1; cli=$2
mount -t tmpfs tmpfs "$root" || exit 77
mkdir "$root/lower" "$root/upper" "$root/work" "$root/merged"
seq 1 200000 > "$root/lower/x.txt"
mount -t overlay overlay -o "lowerdir=$root/lower,upperdir=$root/upper,workdir=$root/work" \
    "$root/merged" || exit 77
"$cli" "$root/merged/x.txt" "$root/lower/x.txt"
echo "exit $?"
seq 1 200000 | cmp -s - "$root/lower/x.txt" && echo "the whole source, converted"
)");
    if (!finished) {
        GTEST_SKIP();
    }
    EXPECT_EQ(finished->out, "exit 0\nthe whole source, converted\n");
    EXPECT_EQ(finished->err, "");
}

// A file mounted over a name of its own (a bind mount, as of a container's resolv.conf) is on
// another file system than its folder, where no new file could be renamed over it: it is written
// in place.
TEST_F(CliProcess, WritesAFileMountedOverANameInPlace) {
    const std::optional<Finished> finished = RunWithPrivateMounts(folder, R"(
root=$1; cli=$2; source=$3
mount -t tmpfs tmpfs "$root" || exit 77
mkdir "$root/folder" "$root/elsewhere"
mount -t tmpfs tmpfs "$root/elsewhere" || exit 77
echo old > "$root/elsewhere/real.txt"
echo old > "$root/folder/mounted.txt"
mount --bind "$root/elsewhere/real.txt" "$root/folder/mounted.txt" || exit 77
"$cli" -w 10 -y "$source" "$root/folder/mounted.txt"
echo "exit $?"
cmp -s "$root/elsewhere/real.txt" "$root/folder/mounted.txt" && echo "written through the mount"
cat "$root/elsewhere/real.txt"
ls -A "$root/folder" "$root/elsewhere"
)",
                                                                  {source});
    if (!finished) {
        GTEST_SKIP();
    }
    EXPECT_EQ(finished->err, "");
    EXPECT_TRUE(finished->out.starts_with("exit 0\nwritten through the mount\n" + ConvertedAt10))
        << finished->out;
    EXPECT_EQ(finished->out.find(".foldwright-"), std::string::npos) << finished->out;
}

// A full disk in the middle of the conversion leaves an existing save file as it was and makes
// no new one, and nothing is left beside them.
TEST_F(CliProcess, ADiskThatFillsLeavesTheSaveFileAsItWasAndNothingBesideIt) {
    const std::string large = LargeSource(folder);
    const std::optional<Finished> finished = RunWithPrivateMounts(folder, R"(
root=$1; cli=$2; large=$3
mount -t tmpfs -o size=1m tmpfs "$root" || exit 77
mkdir "$root/small"
echo precious > "$root/small/dest.txt"
"$cli" "$large" "$root/small/dest.txt"
echo "exit $?"
"$cli" "$large" "$root/small/new.txt"
echo "exit $?"
cat "$root/small/dest.txt"
ls -A "$root/small"
)",
                                                                  {large});
    if (!finished) {
        GTEST_SKIP();
    }
    const std::string small = (folder.path() / "mnt" / "small").string();
    EXPECT_EQ(finished->out, "exit 1\nexit 1\nprecious\ndest.txt\n");
    EXPECT_EQ(finished->err, "foldwright-cli: Could not write the save file \"" + small +
                                 "/dest.txt\": No space left on device. The save file \"" + small +
                                 "/dest.txt\" was not changed.\n"
                                 "foldwright-cli: Could not write the save file \"" +
                                 small + "/new.txt\": No space left on device. The save file \"" +
                                 small + "/new.txt\" was not created.\n");
}

// What replacing would change for another user is written in place: someone else's
// group-writable file keeps its owner (a new file would be the user's), and a writable file in a
// folder where the user may make no file is written all the same. The user is an unprivileged
// one that setpriv makes, so the test needs the superuser (as on CI).
TEST_F(CliProcess, WritesInPlaceWhatANewFileCouldNotReplaceForAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to act as another user";
    }
    const std::string script = folder.write("other-user.sh", R"sh(
cli=$1; dir=$2
as_user() { setpriv --reuid=65534 --regid=65534 --groups=4242 "$cli" -w 10 -y "$@"; }
chmod 0755 "$dir"; chmod 0644 "$dir/in.txt"
mkdir "$dir/shared"; chmod 0777 "$dir/shared"
echo old > "$dir/shared/theirs.txt"; chown 0:4242 "$dir/shared/theirs.txt"
chmod 0664 "$dir/shared/theirs.txt"
before=$(stat -c %i "$dir/shared/theirs.txt")
as_user "$dir/in.txt" "$dir/shared/theirs.txt"; echo "exit $?"
[ "$(stat -c %i "$dir/shared/theirs.txt")" = "$before" ] && echo "the same file"
stat -c '%u %g %a' "$dir/shared/theirs.txt"
mkdir "$dir/fixed"
echo old > "$dir/fixed/mine.txt"; chown 65534:65534 "$dir/fixed/mine.txt"
before=$(stat -c %i "$dir/fixed/mine.txt")
as_user "$dir/in.txt" "$dir/fixed/mine.txt"; echo "exit $?"
[ "$(stat -c %i "$dir/fixed/mine.txt")" = "$before" ] && echo "the same file"
ls -A "$dir/shared"; ls -A "$dir/fixed"
)sh");
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const Finished finished =
        Child("/bin/sh", {script, FOLDWRIGHT_CLI_PATH, folder.path().string()}, devNull.get())
            .finish();
    EXPECT_EQ(finished.out,
              "exit 0\nthe same file\n0 4242 664\nexit 0\nthe same file\ntheirs.txt\nmine.txt\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(ReadFile(folder.path() / "shared" / "theirs.txt"), ConvertedAt10);
    EXPECT_EQ(ReadFile(folder.path() / "fixed" / "mine.txt"), ConvertedAt10);
}

// --- A large source: many writes, some of them waiting -------------------------------------

// Output into a pipe that nobody reads any more ends the program by SIGPIPE, as it ends `fold`.
TEST_F(CliProcess, EndsBySigpipeWhenTheReaderOfStandardOutputHasGone) {
    const std::string large = LargeSource(folder);
    // The test makes its own pipe because the one inside Child is read to its end by finish(), and
    // here the reader has to go away early.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    Descriptor readEnd(pipe[0]), writeEnd(pipe[1]);
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child converter(FOLDWRIGHT_CLI_PATH, {large, "-"}, Streams{devNull.get(), writeEnd.get()});
    std::array<char, 100> start{};
    // Once some bytes have arrived the converter is in the middle of its output. Most of the text
    // cannot be in the pipe yet, so there are more writes to come after the reader is closed.
    ASSERT_GT(::read(readEnd.get(), start.data(), start.size()), 0);
    // This is the last read end; with it gone, the converter's next write raises SIGPIPE.
    readEnd.reset();
    writeEnd.reset();
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, SIGPIPE);
    EXPECT_EQ(finished.err, "");
}

// The file-size limit strikes in the middle of a large output: a failed write, with its reason.
TEST_F(CliProcess, ReportsTheFileSizeLimitOfALargeSourceAsAFailedWrite) {
    const std::string large = LargeSource(folder);
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const Finished finished = Child("/bin/sh",
                                    {"-c", "ulimit -f 2048 && exec \"$0\" \"$@\"",
                                     FOLDWRIGHT_CLI_PATH, large, destination},
                                    Streams{devNull.get()})
                                  .finish();
    EXPECT_EQ(finished.signal, 0);
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "foldwright-cli: Could not write the save file \"" + destination +
                                "\": File too large. The save file \"" + destination +
                                "\" was not created.\n");
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"in.txt", "large.txt"}));
}

// An interruption while the writes wait for a reader that does not read still says what it
// leaves behind.
TEST_P(Interruptions, WhileWritesWaitForASlowReaderSayTheSaveFileIsIncomplete) {
    const int signal = GetParam();
    const std::string large = LargeSource(folder);
    const std::string fifo = folder.file("slow.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With O_NONBLOCK the open succeeds before there is a writer, and reads return at once. The
    // converter's open for writing then finds a reader and does not wait.
    const Descriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Child converter(FOLDWRIGHT_CLI_PATH, {large, fifo}, devNull.get());
    std::array<char, 100> start{};
    // A read gives 0 while no writer is connected and -1 when the pipe is empty, so only a
    // positive count shows that output has begun. Nothing is read afterwards, but the reader stays
    // open: the pipe fills up and the converter waits in a write instead of getting SIGPIPE.
    ASSERT_TRUE(WaitFor([&] { return ::read(reader.get(), start.data(), start.size()) > 0; }))
        << "nothing was written";
    ::kill(converter.pid(), signal);
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, signal);
    EXPECT_EQ(finished.err,
              "foldwright-cli: Interrupted. The save file \"" + fifo + "\" is incomplete.\n");
}

// Interruptions often come in pairs: a shell's kill run twice, timeout(1) signalling the
// program and then its group. A second one while the first is being told neither silences the
// notice nor repeats it, and the program ends by the first. Two that are both waiting when the
// program next runs are taken lowest number first, so a lower-numbered second one may be the
// first taken.
struct InterruptionPair {
    const char* name;
    int first;
    int second;
};

void PrintTo(const InterruptionPair& c, std::ostream* os) {
    *os << c.name;
}

class InterruptionPairs : public CliProcess,
                          public ::testing::WithParamInterface<InterruptionPair> {};

TEST_P(InterruptionPairs, TellOnceAndEndTheProgramByTheFirstTaken) {
    const InterruptionPair& c = GetParam();
    const std::string output = folder.file("zeros.txt");
    const std::string notice =
        "foldwright-cli: Interrupted. The save file \"" + output + "\" was not created.\n";
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    for (int round = 0; round < 20; ++round) {
        Child converter(FOLDWRIGHT_CLI_PATH, {"/dev/zero", output}, devNull.get());
        // Once the new copy is made the notice is armed.
        ASSERT_TRUE(WaitFor([&] { return HoldsNewCopy(converter.pid(), folder.path()); }))
            << "the new copy was never made";
        ::kill(converter.pid(), c.first);
        ::kill(converter.pid(), c.second);
        const Finished finished = converter.finish();
        EXPECT_EQ(finished.err, notice) << "round " << round;
        EXPECT_TRUE(finished.signal == c.first ||
                    (finished.signal == c.second && c.second < c.first))
            << "round " << round << ": ended by " << finished.signal;
        fs::remove(output);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, InterruptionPairs,
                         ::testing::Values(InterruptionPair{"TERM_TERM", SIGTERM, SIGTERM},
                                           InterruptionPair{"INT_INT", SIGINT, SIGINT},
                                           InterruptionPair{"HUP_HUP", SIGHUP, SIGHUP},
                                           InterruptionPair{"INT_TERM", SIGINT, SIGTERM},
                                           InterruptionPair{"TERM_HUP", SIGTERM, SIGHUP},
                                           InterruptionPair{"HUP_INT", SIGHUP, SIGINT}),
                         testing::NamedCase());

// timeout(1) sends its signal to the program and then to its own group, the program with it.
TEST_F(CliProcess, InterruptedByTimeoutSaysSo) {
    const Descriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    for (int round = 0; round < 5; ++round) {
        const Finished finished =
            Child("/usr/bin/timeout",
                  {"-s", "TERM", "0.2", FOLDWRIGHT_CLI_PATH, "/dev/zero", "/dev/null"},
                  devNull.get())
                .finish();
        EXPECT_EQ(finished.status, 124) << "round " << round;
        EXPECT_EQ(finished.err,
                  "foldwright-cli: Interrupted. The save file \"/dev/null\" is incomplete.\n")
            << "round " << round;
    }
}

// --- Information ----------------------------------------------------------------------------

TEST_F(CliProcess, PrintsItsVersionOnStandardOutput) {
    const Finished finished = RunCli({"--version"});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out,
              "foldwright-cli (Foldwright) 1.00\n"
              "Text measured by Unicode 15.0.\n"
              "Copyright (c) 2026 The Foldwright authors\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n");
    EXPECT_EQ(finished.err, "");
}

TEST_F(CliProcess, PrintsHelpOnStandardOutputAndConvertsNothing) {
    // Both paths are valid, so without --help this command line would convert; the option has to
    // win over the operands.
    const Finished finished = RunCli({"--help", source, destination});
    EXPECT_EQ(finished.status, 0);
    // Compared with the function that supplies the text, so its wording can change without
    // touching this test.
    EXPECT_EQ(finished.out, cli::HelpText());
    EXPECT_EQ(finished.err, "");
    EXPECT_FALSE(fs::exists(destination));
}

// --- Streams the program was started without --------------------------------------------------

// The converter started by a shell with `redirections` applied, as a user's command line would.
Child StartedWith(const std::string& redirections, const std::vector<std::string>& arguments,
                  const Streams& streams) {
    // The redirections are shell text and are applied on top of `streams`. exec keeps the process
    // number, so pid() is the converter's and a signal sent to it does not stop at the shell.
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" " + redirections, FOLDWRIGHT_CLI_PATH};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    // Child can be neither copied nor moved; returning it works because the object is built
    // directly in the caller's variable.
    return Child("/bin/sh", shell, streams);
}

struct ClosedStreamCase {
    const char* name;
    // Shell syntax, such as ">&-" to close standard output.
    const char* redirections;
    std::vector<std::string> arguments;
    std::string err;
};

void PrintTo(const ClosedStreamCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedStandardStreams : public CliProcess,
                              public ::testing::WithParamInterface<ClosedStreamCase> {};

// A closed stream stays unusable: no file that the program opens takes its place.
TEST_P(ClosedStandardStreams, FailWithTheSystemsReasonAndLeaveTheFilesAsTheyWere) {
    const ClosedStreamCase& c = GetParam();
    // Given content beforehand, so that a converter which truncates the save file before it
    // notices the closed input is found out.
    folder.write("out.txt", OldDestination);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished =
        StartedWith(c.redirections, Fill(c.arguments), Streams{devNull.get()}).finish();
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, c.err);
    EXPECT_EQ(finished.out, "");
    // A newly opened file gets the lowest free number. With standard output closed, the source
    // could be opened as number 1 and the converted text would then be aimed at it.
    EXPECT_EQ(ReadFile(source), SourceText);
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStandardStreams,
    ::testing::Values(
        ClosedStreamCase{"output_closed",
                         ">&-",
                         {"{src}", "-"},
                         "foldwright-cli: Could not write the save file \"(standard output)\": Bad "
                         "file descriptor. The save file \"(standard output)\" is incomplete.\n"},
        ClosedStreamCase{"input_closed",
                         "<&-",
                         {"-", "{dst}"},
                         "foldwright-cli: Could not read the source file \"(standard input)\": "
                         "Bad file descriptor.\n"}),
    testing::NamedCase());

// The notice of an interruption goes to standard error or nowhere, never into a file that took
// the number of a closed standard error.
TEST_F(CliProcess, InterruptionNoticeNeverLandsInTheSaveFileWhenStandardErrorIsClosed) {
    folder.write("out.txt", OldDestination);
    FedSource fed(folder);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    Child converter = StartedWith("<&- 2>&-", {fed.path, destination}, Streams{devNull.get()});
    ASSERT_TRUE(fed.connect());
    fed.feed("The first words of a source that goes on and on");
    ASSERT_TRUE(WaitFor([&] { return HoldsNewCopy(converter.pid(), folder.path()); }))
        << "the new copy was never made";
    ::kill(converter.pid(), SIGTERM);
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, SIGTERM);
    EXPECT_EQ(ReadFile(destination).find("foldwright-cli"), std::string::npos)
        << ReadFile(destination);
}

// Standard input opened for reading and writing on the source, and standard error closed: the
// notice must not be written into the source.
TEST_F(CliProcess, InterruptionNoticeNeverLandsInTheSourceWhenStandardErrorIsClosed) {
    FedSource fed(folder);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    Child converter =
        StartedWith("0<>'" + fed.path + "' 2>&-", {"-", destination}, Streams{devNull.get()});
    ASSERT_TRUE(fed.connect());
    fed.feed("The first words of a source that goes on and on");
    ASSERT_TRUE(WaitFor([&] { return HoldsNewCopy(converter.pid(), folder.path()); }))
        << "the new copy was never made";
    ::kill(converter.pid(), SIGTERM);
    const Finished finished = converter.finish();
    EXPECT_EQ(finished.signal, SIGTERM);
    // What is left in the pipe after the converter has read what it was fed.
    const Descriptor left = OpenFile(fed.path, O_RDONLY | O_NONBLOCK);
    char buffer[256];
    EXPECT_LE(::read(left.get(), buffer, sizeof buffer), 0) << "the source was written to";
}

// --- Terminals and other devices -------------------------------------------------------------

// foldwright-cli - - typed in a terminal works as cat does: lines typed, lines wrapped.
TEST_F(CliProcess, ConvertsWhatIsTypedOnTheTerminalThatIsBothStandardInputAndOutput) {
    PseudoTerminal typist;
    ASSERT_TRUE(typist.ok());
    // \x04 is what Ctrl-D sends. It means the end of the input only at the start of a line, which
    // holds here because SourceText ends with a line end.
    const std::string typed = SourceText + "\x04";  // the line, then the end of the input
    ASSERT_EQ(::write(typist.master.get(), typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    // 20 is the smallest width that raises no question, so nothing but the typed lines is read
    // from the terminal.
    const Finished finished = Child(FOLDWRIGHT_CLI_PATH, {"-w", "20", "-", "-"},
                                    Streams{typist.terminal->get(), typist.terminal->get()})
                                  .finish();
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    EXPECT_NE(typist.read().find("jumps over the lazy"), std::string::npos);
}

// A sysfs file has a size of 4096 whatever it holds: it is converted to its end.
TEST_F(CliProcess, ConvertsAFileWhoseSizeIsLargerThanWhatItHolds) {
    std::optional<std::string> found;
    std::string content;
    for (const char* candidate : {"/sys/kernel/mm/transparent_hugepage/enabled",
                                  "/sys/kernel/mm/transparent_hugepage/defrag", "/sys/power/state",
                                  "/sys/kernel/mm/ksm/run"}) {
        std::error_code error;
        const auto size = fs::file_size(candidate, error);
        if (error || size == 0) {
            continue;
        }
        content = ReadFile(candidate);
        if (!content.empty() && content.size() < size && content.size() < 70 &&
            std::count(content.begin(), content.end(), '\n') == 1 && content.ends_with('\n')) {
            found = candidate;
            break;
        }
    }
    if (!found) {
        GTEST_SKIP() << "no sysfs file here whose size is larger than its one short line";
    }
    // CR LF, so that the save file shows the line converted rather than copied.
    const Finished finished = RunCli({"--line-ending=crlf", *found, destination});
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(finished.err, "");
    content.insert(content.size() - 1, "\r");
    EXPECT_EQ(ReadFile(destination), content);
}

// With standard output on the terminal that standard error is, a progress line would stand among
// the written lines.
TEST_F(CliProcess, DrawsNoProgressLineOnTheTerminalThatTheLinesAreWrittenTo) {
    PseudoTerminal screen;
    ASSERT_TRUE(screen.ok());
    FedSource fed(folder);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    Child converter(FOLDWRIGHT_CLI_PATH, {fed.path, "-"},
                    Streams{devNull.get(), screen.terminal->get(), screen.terminal->get()});
    ASSERT_TRUE(fed.connect());
    std::string drawn;
    // As long as in ProgressOnATerminal, where a progress line does appear, so its absence here is
    // not due to a short run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1600);
    while (std::chrono::steady_clock::now() < until) {
        fed.feed(SourceText);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        drawn += screen.read();
    }
    fed.close();
    const Finished finished = converter.finish();
    drawn += screen.read();
    EXPECT_EQ(finished.status, 0);
    // Shows that the lines did reach this terminal, so the check below is not passed by an empty
    // screen.
    EXPECT_NE(drawn.find("The quick brown fox jumps over the lazy dog"), std::string::npos);
    EXPECT_EQ(drawn.find("foldwright-cli"), std::string::npos) << drawn;
}

// --- Limits -----------------------------------------------------------------------------------

// Beyond the file-size limit a write fails, and the user reads why, rather than the program
// ending by SIGXFSZ without a word.
TEST_F(CliProcess, ReportsTheFileSizeLimitAsAFailedWriteAndCreatesNoSaveFile) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += SourceText;
    }
    folder.write("in.txt", text);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished =
        Child("/bin/sh",
              {"-c", "ulimit -f 2 && exec \"$0\" \"$@\"", FOLDWRIGHT_CLI_PATH, source, destination},
              Streams{devNull.get()})
            .finish();
    EXPECT_EQ(finished.signal, 0);
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, "foldwright-cli: Could not write the save file \"" + destination +
                                "\": File too large. The save file \"" + destination +
                                "\" was not created.\n");
    EXPECT_FALSE(fs::exists(destination));
}

// Compares two large files without printing them.
void ExpectSameBytes(const std::string& written, const std::string& expected) {
    const std::string bytes = ReadFile(written);
    const std::string wanted = ReadFile(expected);
    EXPECT_EQ(bytes.size(), wanted.size());
    EXPECT_TRUE(bytes == wanted) << written << " differs from " << expected;
}

// Runs the converter through `script` for bash, which has it as "$0" and `arguments` after it, as
// a user without privileges, whom every limit binds: as the test's own user, or when the test
// runs as root, through setpriv as a user of no account, who owns the test's folder and runs a
// copy of the converter there (the build tree may be closed to others). Nothing when setpriv is
// needed and missing.
std::optional<Finished> RunUnprivileged(const TemporaryFolder& folder, const std::string& script,
                                        const std::vector<std::string>& arguments) {
    std::string program = "/bin/bash";
    std::vector<std::string> command;
    std::string cli = FOLDWRIGHT_CLI_PATH;
    if (::geteuid() == 0) {
        program = "/usr/bin/setpriv";
        if (!fs::exists(program)) {
            return std::nullopt;
        }
        constexpr unsigned NoAccount = 4242;
        cli = (folder.path() / "foldwright-cli").string();
        fs::copy_file(FOLDWRIGHT_CLI_PATH, cli);
        EXPECT_EQ(::chown(folder.path().c_str(), NoAccount, NoAccount), 0);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
            EXPECT_EQ(::chown(entry.path().c_str(), NoAccount, NoAccount), 0) << entry.path();
        }
        const std::string id = std::to_string(NoAccount);
        command = {"--reuid=" + id, "--regid=" + id, "--clear-groups", "/bin/bash"};
    }
    command.insert(command.end(), {"-c", script, cli});
    command.insert(command.end(), arguments.begin(), arguments.end());
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    return Child(program, command, Streams{devNull.get()}).finish();
}

// A user allowed a single process may start no thread (EAGAIN): the writes that a thread would
// have made stay on the converting thread, the same bytes, and the conversion succeeds.
TEST_F(CliProcess, ConvertsOnOneThreadWhereNoThreadMayStart) {
    const std::string large = LargeSource(folder);
    const std::string unlimited = folder.file("unlimited.txt");
    ASSERT_EQ(RunCli({large, unlimited}).status, 0);
    folder.write("out.txt", OldDestination);
#ifdef __SANITIZE_ADDRESS__
    // The leak check at the end needs a thread of its own, which the limit forbids.
    const std::string sanitizer =
        "export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0; ";
#else
    const std::string sanitizer;
#endif
    const std::optional<Finished> finished = RunUnprivileged(
        folder, sanitizer + "ulimit -u 1 && exec \"$0\" \"$@\"", {large, destination});
    if (!finished) {
        GTEST_SKIP() << "no setpriv here to run the converter without root's privileges";
    }
    EXPECT_EQ(finished->signal, 0);
    EXPECT_EQ(finished->status, 0);
    EXPECT_EQ(finished->err, "");
    ExpectSameBytes(destination, unlimited);
}

// Under a small limit on the address space a thread's stack cannot be had, though the buffers
// of one thread can: the conversion succeeds on one thread.
TEST_F(CliProcess, ConvertsOnOneThreadUnderALimitOnTheAddressSpace) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit leaves";
#endif
    const std::string large = LargeSource(folder);
    const std::string unlimited = folder.file("unlimited.txt");
    ASSERT_EQ(RunCli({large, unlimited}).status, 0);
    folder.write("out.txt", OldDestination);
    const Descriptor devNull = OpenFile("/dev/null", O_RDONLY);
    const Finished finished = Child("/bin/sh",
                                    {"-c", "ulimit -v 12000 && exec \"$0\" \"$@\"",
                                     FOLDWRIGHT_CLI_PATH, "-y", large, destination},
                                    Streams{devNull.get()})
                                  .finish();
    EXPECT_EQ(finished.signal, 0);
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "");
    ExpectSameBytes(destination, unlimited);
}

}  // namespace
}  // namespace foldwright

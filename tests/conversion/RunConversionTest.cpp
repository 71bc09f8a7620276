/*
 * Runs whole conversions through RunConversion on files in a temporary folder, and checks together
 * the outcome returned, the messages shown and the bytes left on disk. ConversionTest supplies the
 * paths and the Run helper, and the parameterized suites derive from it and feed it tables of
 * cases. Tests that need in-place options, a block size, a choice of thread or a message box of
 * their own build the request themselves. Many checks pin an order: equal paths are refused before
 * the width is judged, the source is opened and recognised before the destination is touched, and
 * both files are closed before the message shows.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "conversion/RunConversion.h"
#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WidthSamples.h"
#include "tests/support/WrapInMemory.h"
#include "tests/support/WritingWays.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::Report;
using testing::ShownMessage;
using testing::TemporaryFolder;

// Failure messages name the case rather than dump its bytes.
template <class Case>
requires requires(const Case& c) {
    // GoogleTest finds PrintTo by argument-dependent lookup, so without this constraint the
    // template would also be picked for types of this namespace that have no name, and would then
    // fail to compile.
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const ShownMessage SameFile = Report("\"Source\" and \"Save\" files can not be the same.");
const ShownMessage Complete = Report("Conversion complete.");

// The source mixes CRLF and LF, while the result has CRLF throughout. At width 10, "The quick" (9)
// has no room for "brown", "jumps over" is exactly 10 and stays whole, and "the lazy" (8) would
// grow to 12 with "dog". The source's own line break after "fox" is kept, so no words are joined
// across it.
const std::string SourceText = "The quick brown fox\r\njumps over the lazy dog\n";
const std::string ConvertedAt10 = "The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n";
const std::string OldDestination = "an older save file that must survive\r\n";

// The fixture for nearly all suites here. It creates the source and merely names the destination,
// so a test can ask afterwards whether the conversion created it.
class ConversionTest : public ::testing::Test {
protected:
    // The width as the front end has confirmed it: the question is the front end's.
    ConversionOutcome Run(const FileName& sourceName, const FileName& destinationName,
                          LineWidth width = 70, bool confirmed = true, TextMeasure measure = {}) {
        // A fresh service for each call keeps the messages of one run apart from those of the
        // next.
        RecordingMessageBoxService service;
        // Only the message box is given; the other services keep their defaults, so these runs go
        // through the default file layer, block size and thread choice.
        const ConversionOutcome outcome = RunConversion({.source = sourceName,
                                                         .destination = destinationName,
                                                         .width = width,
                                                         .measure = measure,
                                                         .narrowWidthConfirmed = confirmed},
                                                        {service})
                                              .outcome;
        // Assigned, not appended: after several runs in one test, shown holds the messages of the
        // last one.
        shown = service.shown;
        return outcome;
    }

    // Must stay the first member: members are initialised in the order of their declaration, and
    // the initialisers of source and destination already use the folder.
    TemporaryFolder folder;
    const std::string source = folder.write("source.txt", SourceText);
    // A path only. Nothing exists there until a test writes it or a conversion succeeds, and the
    // checks with fs::exists rest on that.
    const std::string destination = folder.file("destination.txt");
    std::vector<ShownMessage> shown;
};

// --- Converted --------------------------------------------------------------------------------

TEST_F(ConversionTest, ConvertsIntoANewDestinationAndReportsCompletion) {
    EXPECT_EQ(Run(source, destination, 10), ConversionOutcome::Converted);
    // ElementsAre with one element demands exactly one message, so it also proves that no question
    // and no warning came before the completion.
    EXPECT_THAT(shown, ElementsAre(Complete));
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
    EXPECT_EQ(ReadFile(source), SourceText);
}

// The result is 49 bytes long against 10000 old ones. Writing over the start of the old file
// without cutting it would leave thousands of x behind, and the comparison of the whole content
// would show them.
TEST_F(ConversionTest, RewritesAnExistingLongerDestinationWithNoOldBytesLeft) {
    folder.write("destination.txt", std::string(10000, 'x'));
    EXPECT_EQ(Run(source, destination, 10), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
}

// With an empty source there is no text to write, yet the old content must still go. An
// implementation that touched the destination only at the first write would leave the old file
// standing and still report completion.
TEST_F(ConversionTest, EmptiesAnExistingDestinationWhenTheSourceIsEmpty) {
    const std::string empty = folder.write("empty.txt", "");
    folder.write("destination.txt", OldDestination);
    EXPECT_EQ(Run(empty, destination), ConversionOutcome::Converted);
    EXPECT_THAT(shown, ElementsAre(Complete));
    // file_size throws when the file is missing, so this also requires that the destination still
    // exists, empty.
    EXPECT_EQ(fs::file_size(destination), 0u);
}

// A source larger than one read block goes through the file layer exactly as through memory.
TEST_F(ConversionTest, ConvertsASourceOfSeveralBlocksAsInMemory) {
    // The run of w grows from 0 to 96 letters and starts again, which moves the words and line
    // ends to ever different places relative to the block boundaries. The endings take turns: CRLF
    // for i = 0, LF for i = 1, a lone CR for i = 2. Some words are longer than the width of 40 and
    // must come through whole.
    std::string big;
    for (int i = 0; big.size() < 3 * TextReader::DefaultBlockSize + 12345; ++i) {
        big += "line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'w') +
               " tail words here" +
               (i % 3 == 0   ? "\r\n"
                : i % 3 == 1 ? "\n"
                             : "\r");
    }
    const std::string bigSource = folder.write("big.txt", big);
    EXPECT_EQ(Run(bigSource, destination, 40), ConversionOutcome::Converted);
    // The expected text comes from wrapping the same string in memory, so this compares two routes
    // through the wrapping and not a text fixed by hand.
    EXPECT_EQ(ReadFile(destination), testing::WrapInMemory(big, 40).output);
}

// --- Names as they stand -------------------------------------------------------------------

// The window's "(None)" means nothing here: every text is a path, the marker's own included.
class WindowMarkers : public ConversionTest, public ::testing::WithParamInterface<const char*> {};

// The same text on both sides is refused by comparing the names, although no file of that name
// needs to exist. A marker read as "no file chosen" would give another outcome.
TEST_P(WindowMarkers, AreComparedAsPaths) {
    EXPECT_EQ(Run(GetParam(), GetParam()), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(SameFile));
}

// The names are relative, so the test counts on the working directory holding no file called like
// them. The system's "No such file" shows that the text reached the file layer unaltered, spaces
// and line feed included.
TEST_P(WindowMarkers, AreOpenedAsTheSource) {
    EXPECT_EQ(Run(GetParam(), destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown,
                ElementsAre(Report("Could not open the source file \"" + std::string(GetParam()) +
                                   "\": No such file or directory.")));
    EXPECT_FALSE(fs::exists(destination));
}

INSTANTIATE_TEST_SUITE_P(MarkerAndLookAlikes, WindowMarkers,
                         ::testing::Values("(None)", "(none)", "(NONE)", " (None)", "(None) ",
                                           "None", "(None)\n"));

// Here the marker is the last part of a full path, first as the source and then as the beginning
// of a destination's name. Neither may be treated as special.
TEST_F(ConversionTest, ConvertsFilesNamedLikeTheWindowsMarker) {
    const std::string none = folder.write("(None)", SourceText);
    EXPECT_EQ(Run(none, destination, 10), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
    EXPECT_EQ(Run(source, folder.file("(None) out"), 10), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(folder.file("(None) out")), ConvertedAt10);
}

// --- The same file ----------------------------------------------------------------------------

TEST_F(ConversionTest, RefusesEqualPathsAndKeepsTheFile) {
    EXPECT_EQ(Run(source, source, 5), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(SameFile));
    EXPECT_EQ(ReadFile(source), SourceText);
}

// Equal paths are judged before the source is opened: a missing file given twice yields SameFile,
// not the failure to open that it would yield as a source alone.
TEST_F(ConversionTest, RefusesEqualPathsOfAMissingFileWithoutCreatingIt) {
    EXPECT_EQ(Run(destination, destination), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(SameFile));
    EXPECT_FALSE(fs::exists(destination));
}

struct OtherNameCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // name is made inside the test, since the temporary folder does not exist yet when the table
    // is built.
    std::string (*makeName)(const TemporaryFolder& folder, const std::string& source);
};

class OtherNamesOfTheSource : public ConversionTest,
                              public ::testing::WithParamInterface<OtherNameCase> {};

// Different texts that name the source itself must never empty it.
TEST_P(OtherNamesOfTheSource, AreRefusedAsTheSameFileAndLeaveTheSourceIntact) {
    const std::string otherName = GetParam().makeName(folder, source);
    // Guards the test itself: if the two texts were equal, the plain comparison of paths would
    // refuse them and the check of the file's identity would go untested.
    ASSERT_NE(otherName, source);
    EXPECT_EQ(Run(source, otherName, 10), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(SameFile));
    EXPECT_EQ(ReadFile(source), SourceText);
}

INSTANTIATE_TEST_SUITE_P(
    LinksAndSpellings, OtherNamesOfTheSource,
    ::testing::Values(
        OtherNameCase{"symbolic_link",
                      [](const TemporaryFolder& f, const std::string& s) {
                          fs::create_symlink(s, f.file("symbolic.txt"));
                          return f.file("symbolic.txt");
                      }},
        OtherNameCase{"hard_link",
                      [](const TemporaryFolder& f, const std::string& s) {
                          // Resolving the paths does not help with a hard link, as both names are
                          // real and different. Only the identity of the file behind them shows
                          // that they are one.
                          fs::create_hard_link(s, f.file("hard.txt"));
                          return f.file("hard.txt");
                      }},
        OtherNameCase{"dot_slash",
                      [](const TemporaryFolder& f, const std::string&) {
                          // Joining with "." does not normalise the path, so the text keeps the
                          // extra "./" and differs from the source's.
                          return (f.path() / "." / "source.txt").string();
                      }},
        OtherNameCase{"double_slash",
                      [](const TemporaryFolder& f, const std::string&) {
                          return f.path().string() + "//source.txt";
                      }},
        OtherNameCase{"through_the_parent_folder",
                      [](const TemporaryFolder& f, const std::string&) {
                          // Goes up from the temporary folder and back into it by its own name,
                          // which reaches the same file by a longer spelling.
                          return (f.path() / ".." / f.path().filename() / "source.txt").string();
                      }}),
    testing::NamedCase());

// --- The width --------------------------------------------------------------------------------

using testing::At0;
using testing::Overlong14At0;
using testing::WidthSource;

struct WidthCase {
    const char* name;
    LineWidth width;
    std::string expected;
    // The plain completion message is the default; the cases at zero and below replace it, because
    // there words remain that are longer than the width.
    std::string completion = "Conversion complete.";
};

class WidthCases : public ConversionTest, public ::testing::WithParamInterface<WidthCase> {};

// The width counts as confirmed here, so even those below 20 must convert with the completion
// message as the single one. The question belongs to the front end and would show up as a second
// message.
TEST_P(WidthCases, ConvertAtTheConfirmedWidthAskingNothing) {
    const WidthCase& c = GetParam();
    const std::string widthSource = folder.write("width.txt", WidthSource);
    EXPECT_EQ(Run(widthSource, destination, c.width), ConversionOutcome::Converted);
    EXPECT_THAT(shown, ElementsAre(Report(c.completion)));
    EXPECT_EQ(ReadFile(destination), c.expected);
}

// The widths stand on the edges of the sample text. Seven words of two letters with six spaces
// make 20, so they fit at twenty, while at nineteen "gg" moves to the next line. At five, "aa bb"
// and "a b c" fit exactly; at two, each word stands alone. The line holding one space survives at
// all of these widths, and at seventy the text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Widths, WidthCases,
    ::testing::Values(
        WidthCase{"seventy", 70, WidthSource},
        WidthCase{"twenty", 20, "aa bb cc dd ee ff gg\r\nhh ii jj kk\r\na b c\r\n \r\n"},
        WidthCase{"nineteen", 19, "aa bb cc dd ee ff\r\ngg hh ii jj kk\r\na b c\r\n \r\n"},
        WidthCase{"five", 5, "aa bb\r\ncc dd\r\nee ff\r\ngg hh\r\nii jj\r\nkk\r\na b c\r\n \r\n"},
        WidthCase{"two", 2,
                  "aa\r\nbb\r\ncc\r\ndd\r\nee\r\nff\r\ngg\r\nhh\r\nii\r\njj\r\nkk\r\n"
                  "a\r\nb\r\nc\r\n \r\n"},
        WidthCase{"zero", 0, At0, Overlong14At0},
        WidthCase{"minus_nine_behaves_as_zero", -9, At0, Overlong14At0}),
    testing::NamedCase());

class UnconfirmedWidths : public ConversionTest, public ::testing::WithParamInterface<LineWidth> {};

// A front end that did not ask gets a refusal, not the question, and no file changes.
TEST_P(UnconfirmedWidths, AreRefusedWithoutAQuestionAndCreateNoDestination) {
    // The last argument withdraws the confirmation. The refusal names the width as given, so -9 is
    // reported as -9 and not as the zero it behaves like when confirmed.
    EXPECT_EQ(Run(source, destination, GetParam(), false), ConversionOutcome::Unconfirmed);
    EXPECT_THAT(shown, ElementsAre(Report("The line width " + std::to_string(GetParam()) +
                                          " is below 20 and was not confirmed. Nothing was "
                                          "changed.")));
    EXPECT_FALSE(fs::exists(destination));
}

// The refusal has to come before the save file is opened for writing or replaced; otherwise the
// old text would already be lost when the message shows.
TEST_P(UnconfirmedWidths, KeepAnExistingDestination) {
    folder.write("destination.txt", OldDestination);
    EXPECT_EQ(Run(source, destination, GetParam(), false), ConversionOutcome::Unconfirmed);
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

// 19 is the first width under the limit, and -32768 is the lowest value of a signed 16-bit
// integer, which must be compared as a negative number and not wrap to a large one.
INSTANTIATE_TEST_SUITE_P(BelowTwenty, UnconfirmedWidths,
                         ::testing::Values(LineWidth{19}, LineWidth{5}, LineWidth{0}, LineWidth{-9},
                                           LineWidth{-32768}));

// Twenty and more need no confirmation.
TEST_F(ConversionTest, ConvertsAnUnconfirmedWidthOfTwentyOrMore) {
    // 20 lies on the limit itself and needs no confirmation. The rounds after the first write over
    // the destination that the round before left.
    for (const LineWidth width : {LineWidth{20}, LineWidth{70}, LineWidth{32767}}) {
        EXPECT_EQ(Run(source, destination, width, false), ConversionOutcome::Converted) << width;
        EXPECT_THAT(shown, ElementsAre(Complete));
    }
}

// Equal paths are refused as such, whatever the width.
TEST_F(ConversionTest, RefusesEqualPathsBeforeAnUnconfirmedWidth) {
    // Both reasons to refuse apply here, a width of 5 without confirmation and equal paths. The
    // outcome and the single message fix which is checked first.
    EXPECT_EQ(Run(source, source, 5, false), ConversionOutcome::SameFile);
    EXPECT_THAT(shown, ElementsAre(SameFile));
}

// --- The completion message for words longer than the width ----------------------------------

struct OverlongCase {
    const char* name;
    LineWidth width;
    std::string source;
    std::string completion;
    // Empty braces leave the measure at its defaults; the case in columns is the one that sets it.
    TextMeasure measure{};
};

class OverlongCases : public ConversionTest, public ::testing::WithParamInterface<OverlongCase> {};

TEST_P(OverlongCases, CountTheLinesLeftLongerThanTheWidth) {
    const OverlongCase& c = GetParam();
    const std::string overlongSource = folder.write("overlong.txt", c.source);
    EXPECT_EQ(Run(overlongSource, destination, c.width, true, c.measure),
              ConversionOutcome::Converted);
    // Fatal on purpose: back() on an empty vector is undefined, so the test must stop here when no
    // message came.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), Report(c.completion));
}

// One character more than the width of 70 used with it, the smallest excess that must be counted.
const std::string Word71 = std::string(71, 'w');

// Joins the text to itself the given number of times; zero or less gives an empty string. Eleven
// copies of a three-byte character are 11 characters, well under 20, so the case in columns is
// reported as too long only if the request's measure reaches the wrapping.
std::string Repeated(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The count is of lines written, not of lines read: "three_lines" has two source lines but three
// words of 71 characters, each written on its own line. A word of exactly 70 is not counted. At
// width 1, "ab" is too long and "c" is not, which gives one line, and the message must then use
// the singular for both "line" and "character".
INSTANTIATE_TEST_SUITE_P(
    Completion, OverlongCases,
    ::testing::Values(
        OverlongCase{"none", 70, "short words only\r\n" + std::string(70, 'x') + "\r\n",
                     "Conversion complete."},
        OverlongCase{"one_line", 70, "a " + Word71 + " b\r\n",
                     "Conversion complete.\n\n1 line has a word longer than 70 characters; the "
                     "word was written whole on a line of its own."},
        OverlongCase{"three_lines", 70, Word71 + "\r\n" + Word71 + " " + Word71 + "\r\n",
                     "Conversion complete.\n\n3 lines have a word longer than 70 characters; each "
                     "such word was written whole on a line of its own."},
        OverlongCase{"width_of_one_character", 1, "ab c\r\n",
                     "Conversion complete.\n\n1 line has a word longer than 1 character; the "
                     "word was written whole on a line of its own."},
        // Counted in columns, the width is given in columns.
        OverlongCase{"width_in_columns", 20, Repeated("\xE4\xB8\xAD", 11) + " b\r\n",
                     "Conversion complete.\n\n1 line has a word longer than 20 columns; the "
                     "word was written whole on a line of its own.",
                     TextMeasure{.count = Count::Columns}}),
    testing::NamedCase());

// --- Failures ---------------------------------------------------------------------------------

struct SourceFailureCase {
    const char* name;
    // Called inside the test, where the folder exists. It may prepare something on disk first, and
    // it returns the path to use as the source.
    std::string (*makeSource)(const TemporaryFolder& folder);
    const char* reason;
};

class SourceFailures : public ConversionTest,
                       public ::testing::WithParamInterface<SourceFailureCase> {
protected:
    // Builds the full message from the path and the system's wording of the error, so the tests
    // check which path is blamed as well as the reason.
    std::string ExpectedMessage(const std::string& path) const {
        return "Could not open the source file \"" + path + "\": " + GetParam().reason + ".";
    }
};

// The source has to be opened before the destination is created. In the opposite order a mistyped
// source name would leave a new empty save file behind.
TEST_P(SourceFailures, ReportTheSourceAndCreateNoDestination) {
    const std::string badSource = GetParam().makeSource(folder);
    EXPECT_EQ(Run(badSource, destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report(ExpectedMessage(badSource))));
    EXPECT_FALSE(fs::exists(destination));
}

// The same order seen from the other side: with an old save file in place, a source that fails to
// open must not have cost the user its content.
TEST_P(SourceFailures, LeaveAnExistingDestinationUntouched) {
    const std::string badSource = GetParam().makeSource(folder);
    folder.write("destination.txt", OldDestination);
    EXPECT_EQ(Run(badSource, destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report(ExpectedMessage(badSource))));
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

INSTANTIATE_TEST_SUITE_P(
    SourceCannotBeOpened, SourceFailures,
    ::testing::Values(
        SourceFailureCase{"missing", [](const TemporaryFolder& f) { return f.file("missing.txt"); },
                          "No such file or directory"},
        SourceFailureCase{"folder",
                          [](const TemporaryFolder& f) {
                              // Linux lets a folder be opened for reading and reports the error at
                              // the read, so a successful open alone does not prove that the
                              // source can be read. The expected message still counts this as a
                              // failure to open.
                              fs::create_directory(f.file("folder"));
                              return f.file("folder");
                          },
                          "Is a directory"},
        SourceFailureCase{"empty_path", [](const TemporaryFolder&) { return std::string(); },
                          "No such file or directory"},
        SourceFailureCase{"in_a_missing_folder",
                          [](const TemporaryFolder& f) { return f.file("missing/source.txt"); },
                          "No such file or directory"}),
    testing::NamedCase());

struct DestinationFailureCase {
    const char* name;
    // Returns the path that cannot be opened for writing, after creating what the case needs in
    // the folder.
    std::string (*makeDestination)(const TemporaryFolder& folder);
    const char* reason;
};

class DestinationFailures : public ConversionTest,
                            public ::testing::WithParamInterface<DestinationFailureCase> {};

// The source is already open when the save file fails, so the test also checks that its text is
// intact afterwards.
TEST_P(DestinationFailures, ReportTheSaveFileAndLeaveTheSourceIntact) {
    const DestinationFailureCase& c = GetParam();
    const std::string badDestination = c.makeDestination(folder);
    EXPECT_EQ(Run(source, badDestination), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("Could not open the save file \"" + badDestination +
                                          "\": " + c.reason + ".")));
    EXPECT_EQ(ReadFile(source), SourceText);
}

INSTANTIATE_TEST_SUITE_P(
    DestinationCannotBeOpened, DestinationFailures,
    ::testing::Values(DestinationFailureCase{"folder",
                                             [](const TemporaryFolder& f) {
                                                 fs::create_directory(f.file("folder"));
                                                 return f.file("folder");
                                             },
                                             "Is a directory"},
                      DestinationFailureCase{"in_a_missing_folder",
                                             [](const TemporaryFolder& f) {
                                                 // The parent folder is missing and is not created on
                                                 // the user's behalf; the error of the system is
                                                 // passed on.
                                                 return f.file("missing/destination.txt");
                                             },
                                             "No such file or directory"},
                      DestinationFailureCase{"empty_path",
                                             [](const TemporaryFolder&) { return std::string(); },
                                             "No such file or directory"}),
    testing::NamedCase());

// Replacing a file by a new copy needs write permission on the folder, not on the file. The file's
// own read-only mode must therefore be respected separately, or a protected save file would be
// replaced without an error.
TEST_F(ConversionTest, ReportsAReadOnlyDestinationAndKeepsItsContent) {
    folder.write("destination.txt", OldDestination);
    fs::permissions(destination, fs::perms::owner_read | fs::perms::group_read);
    // A user such as root passes this check whatever the mode says, and the refusal expected below
    // would not happen.
    if (access(destination.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user may write to read-only files";
    }
    EXPECT_EQ(Run(source, destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("Could not open the save file \"" + destination +
                                          "\": Permission denied.")));
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

TEST_F(ConversionTest, ReportsAnUnreadableSourceAndCreatesNoDestination) {
    // Taking away the permissions does not hinder the cleanup, since removing a file depends on
    // the permissions of its folder.
    fs::permissions(source, fs::perms::none);
    if (access(source.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user may read unreadable files";
    }
    EXPECT_EQ(Run(source, destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("Could not open the source file \"" + source +
                                          "\": Permission denied.")));
    EXPECT_FALSE(fs::exists(destination));
}

// The device /dev/full can be opened, but writing to it fails for lack of space. The output here
// is short, so an error that turns up only when the last buffered bytes are written out must be
// noticed as well. The single expected message rules out that completion is reported too.
TEST_F(ConversionTest, ReportsAFullDeviceAsAnIncompleteSaveFileNeverAsComplete) {
    EXPECT_EQ(Run(source, "/dev/full"), ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("Could not write the save file \"/dev/full\": No space "
                                          "left on device. The save file \"/dev/full\" is "
                                          "incomplete.")));
    EXPECT_EQ(ReadFile(source), SourceText);
}

struct WideCase {
    const char* name;
    // A std::string and not a C string, because the wide samples contain zero bytes.
    std::string bytes;
    const char* encoding;
};

class WideSources : public ConversionTest, public ::testing::WithParamInterface<WideCase> {};

// Cutting wide text at 0x20 bytes would corrupt it, so it is refused, as what it is, before the
// save file is opened.
TEST_P(WideSources, AreRefusedByTheirNameBeforeTheDestinationIsCreated) {
    // The sample is written byte for byte; the mark at its start is what the refusal has to
    // recognise.
    const std::string wide = folder.write("wide.txt", GetParam().bytes);
    EXPECT_EQ(Run(wide, destination), ConversionOutcome::Failed);
    EXPECT_THAT(shown,
                ElementsAre(Report("The source file \"" + wide + "\" is " + GetParam().encoding +
                                   " text, which can not be converted. Save it as UTF-8 "
                                   "text first.")));
    EXPECT_FALSE(fs::exists(destination));
}

// The refusal depends on the content of the source, so its beginning must be read before the
// destination is opened or replaced.
TEST_P(WideSources, LeaveAnExistingDestinationUntouched) {
    const std::string wide = folder.write("wide.txt", GetParam().bytes);
    folder.write("destination.txt", OldDestination);
    EXPECT_EQ(Run(wide, destination), ConversionOutcome::Failed);
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

// The lengths are given because a string built from the literal alone would end at the first zero
// byte. Two literals are split before the "a", which would otherwise be read as one more digit of
// the hexadecimal escape. The little-endian UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF
// FE, so the longer one has to be tried first to name the encoding correctly.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMarks, WideSources,
    ::testing::Values(WideCase{"utf16_little_endian",
                               std::string("\xFF\xFE"
                                           "a\0 \0b\0",
                                           8),
                               "UTF-16"},
                      WideCase{"utf16_big_endian", std::string("\xFE\xFF\0a\0 \0b", 8), "UTF-16"},
                      WideCase{"utf32_little_endian",
                               std::string("\xFF\xFE\0\0"
                                           "a\0\0\0 \0\0\0",
                                           12),
                               "UTF-32"},
                      WideCase{"utf32_big_endian", std::string("\0\0\xFE\xFF\0\0\0a\0\0\0 ", 12),
                               "UTF-32"},
                      // The mark alone, with no text after it, is still a wide file.
                      WideCase{"utf32_mark_alone", std::string("\0\0\xFE\xFF", 4), "UTF-32"}),
    testing::NamedCase());

// A UTF-8 mark is no reason to refuse: only the UTF-16 marks are.
TEST_F(ConversionTest, ConvertsASourceWithAUtf8ByteOrderMark) {
    const std::string marked = folder.write("marked.txt", "\xEF\xBB\xBF" + SourceText);
    EXPECT_EQ(Run(marked, destination, 10), ConversionOutcome::Converted);
    EXPECT_EQ(ReadFile(destination), "\xEF\xBB\xBF" + ConvertedAt10);
}

// --- Files closed before the last message ----------------------------------------------------

// Records, at each message, which of the open descriptors of this process name either file.
class OpenFilesAtMessage final : public MessageBoxService {
public:
    // The paths must be given fully resolved, since they are compared as text with the link
    // targets under /proc/self/fd, which are absolute and free of symbolic links.
    explicit OpenFilesAtMessage(std::vector<fs::path> watched) : watched_(std::move(watched)) {}

    // Runs at the very moment a message would be on screen, so it sees the descriptors as they are
    // while the user is reading.
    int ShowMessage(const std::string& text, int style) override {
        messages.push_back(text);
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            // An entry that can not be read yields an empty path, which matches none of the
            // watched files; the error code keeps it from throwing in the middle of the
            // conversion.
            std::error_code ignored;
            const fs::path target = fs::read_symlink(entry.path(), ignored);
            for (const auto& file : watched_) {
                if (target == file) {
                    stillOpen.push_back(target.string());
                }
            }
        }
        // Agrees to a question and acknowledges anything else, so that a run would go on to its
        // end even if it asked.
        return style == QuestionStyle ? YesAnswer : OkAnswer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> stillOpen;

private:
    std::vector<fs::path> watched_;
};

struct ClosedCase {
    const char* name;
    // A C string, so a sample must not contain a zero byte; the bare UTF-16 mark used below has
    // none.
    const char* sourceBytes;
    std::string (*makeDestination)(const TemporaryFolder& folder);
    // Compared as a beginning only, because several of the full messages contain the path of the
    // temporary folder.
    const char* messageStart;
};

// Names a file that does not exist yet, so the conversion itself has to create it.
std::string NewFile(const TemporaryFolder& f) {
    return f.file("out.txt");
}

class FilesClosedBeforeTheMessage : public ConversionTest,
                                    public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(FilesClosedBeforeTheMessage, WhateverTheOutcome) {
    const ClosedCase& c = GetParam();
    // The input must be written before the destination is made: the case with the hard link needs
    // in.txt to be there already.
    const std::string input = folder.write("in.txt", c.sourceBytes);
    const std::string output = c.makeDestination(folder);
    // canonical throws for a path that does not exist, and the output may not exist yet.
    // weakly_canonical resolves the part that is there and keeps the rest.
    OpenFilesAtMessage service({fs::canonical(input), fs::weakly_canonical(output)});
    RunConversion(
        {.source = input, .destination = output, .width = 5, .narrowWidthConfirmed = true},
        {service});
    // Fatal, because the next check indexes the first message.
    ASSERT_EQ(service.messages.size(), 1u);
    EXPECT_THAT(service.messages[0], ::testing::StartsWith(c.messageStart));
    EXPECT_THAT(service.stillOpen, ::testing::IsEmpty());
}

// The cases leave the conversion at different points: after full success, at a failed write, at a
// failed open of the save file, at the comparison of the files, and after the first bytes of the
// source. The files must be closed on all these ways out.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FilesClosedBeforeTheMessage,
    ::testing::Values(ClosedCase{"converted", "some words to wrap", NewFile,
                                 "Conversion complete."},
                      ClosedCase{"write_failed", "some words to wrap",
                                 [](const TemporaryFolder&) { return std::string("/dev/full"); },
                                 "Could not write"},
                      ClosedCase{"destination_is_a_folder", "some words to wrap",
                                 [](const TemporaryFolder& f) {
                                     fs::create_directory(f.file("folder"));
                                     return f.file("folder");
                                 },
                                 "Could not open the save file"},
                      ClosedCase{"same_file_through_a_link", "some words to wrap",
                                 [](const TemporaryFolder& f) {
                                     fs::create_hard_link(f.file("in.txt"), f.file("link.txt"));
                                     return f.file("link.txt");
                                 },
                                 "\"Source\" and \"Save\""},
                      ClosedCase{"utf16_refused", "\xFF\xFE", NewFile, "The source file"}),
    testing::NamedCase());

// The destination is complete on disk when the completion message shows.
TEST_F(ConversionTest, HasWrittenEverythingWhenCompletionShows) {
    // Reads the file from within the message call. A check after RunConversion returns could not
    // tell whether the last bytes were written before or after the message.
    struct ReadAtCompletion final : MessageBoxService {
        explicit ReadAtCompletion(std::string file) : path(std::move(file)) {}
        int ShowMessage(const std::string& text, int) override {
            // If completion is not announced, content stays empty and the comparison at the end of
            // the test fails.
            if (text == Complete.text) {
                content = ReadFile(path);
            }
            return YesAnswer;
        }
        std::string path;
        std::string content;
    } service(destination);
    RunConversion(
        {.source = source, .destination = destination, .width = 10, .narrowWidthConfirmed = true},
        {service});
    EXPECT_EQ(service.content, ConvertedAt10);
}

// --- Written on the calling thread or on a thread of its own ---------------------------------

// The same outcomes, messages and files whichever thread writes; small blocks make many
// hand-overs between the threads.
class BothWaysOfWriting : public ConversionTest,
                          public ::testing::WithParamInterface<WritingThreadChoice> {
protected:
    // Width 30 is above the limit, so no confirmation is passed. The thread choice comes from the
    // parameter, and a caller can replace the small block size.
    ConversionResult Convert(const std::string& from, const std::string& to,
                             std::size_t blockSize = 64) {
        RecordingMessageBoxService service;
        const ConversionResult result = RunConversion(
            {.source = from, .destination = to, .width = 30},
            {.messageBox = service, .blockSize = blockSize, .writingThread = GetParam()});
        shown = service.shown;
        return result;
    }
};

// At 64 bytes a block, 200000 bytes make more than 3000 blocks. The longest word is a number of at
// most five digits and 22 letters, 27 in all, so it fits into 30 and the plain completion message
// is expected.
TEST_P(BothWaysOfWriting, ConvertSourcesOfManyBlocksAsInMemory) {
    std::string big;
    for (int i = 0; big.size() < 200000; ++i) {
        big += "word " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 23), 'v') +
               (i % 2 == 0 ? " " : "\r\n");
    }
    const std::string bigSource = folder.write("big.txt", big);
    const testing::Wrapped expected = testing::WrapInMemory(big, 30);
    // Both sizes must give the same text; the second round also writes over the result of the
    // first.
    for (const std::size_t blockSize : {std::size_t{64}, TextReader::DefaultBlockSize}) {
        const ConversionResult result = Convert(bigSource, destination, blockSize);
        EXPECT_EQ(result.outcome, ConversionOutcome::Converted);
        EXPECT_EQ(result.overlongLines, expected.overlongLines);
        EXPECT_THAT(shown, ElementsAre(Complete));
        EXPECT_EQ(ReadFile(destination), expected.output) << "block size " << blockSize;
    }
}

// No block of text is handed over for an empty source, so the writing side has to empty the
// destination even when it receives nothing to write.
TEST_P(BothWaysOfWriting, EmptyAnExistingDestinationForAnEmptySource) {
    folder.write("destination.txt", OldDestination);
    EXPECT_EQ(Convert(folder.write("empty.txt", ""), destination).outcome,
              ConversionOutcome::Converted);
    EXPECT_EQ(fs::file_size(destination), 0u);
}

// The source is far larger than a block of 64 bytes, so the device can fail while text is still
// being handed over. With a writing thread, that failure has to reach the caller and end the
// conversion without either thread waiting for the other.
TEST_P(BothWaysOfWriting, ReportAFullDeviceAsAnIncompleteSaveFile) {
    const std::string large = folder.write("large.txt", std::string(100000, 'x') + " y\n");
    EXPECT_EQ(Convert(large, "/dev/full").outcome, ConversionOutcome::Failed);
    EXPECT_THAT(shown, ElementsAre(Report("Could not write the save file \"/dev/full\": No space "
                                          "left on device. The save file \"/dev/full\" is "
                                          "incomplete.")));
}

INSTANTIATE_TEST_SUITE_P(Threads, BothWaysOfWriting, testing::WritingWays(),
                         testing::NameOfWritingWay());

// --- In place: a file onto itself, only by a new copy -----------------------------------------

struct stat StatusOf(const std::string& path) {
    // Starts zeroed, so a failed stat returns defined values. The check below can not be a fatal
    // one, because GoogleTest's ASSERT macros need a function that returns void.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// A file left alone keeps its inode and its modification time, set far in the past so that a
// file written again within the same tick still shows a new one.
bool LeftAlone(const struct stat& before, const std::string& path) {
    // The two ways of writing leave different traces: a new copy has another inode, and writing in
    // place keeps the inode but moves the modification time. Both must be as before for the file
    // to count as left alone.
    const struct stat now = StatusOf(path);
    return now.st_ino == before.st_ino && now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

void SetOldTime(const std::string& path) {
    // The first entry is the access time and the second the modification time, which is the one
    // LeftAlone compares.
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct InPlaceCase {
    const char* name;
    std::string before;
    LineWidth width;
    LineEnding asked;    // the request's line end
    // When set, the asked line end serves only as the fallback for a file without a line end of
    // its own.
    bool ownLineEnding;  // ... or the file's first line's
    std::string after;
    // Checked twice: as the flag in the result and against the inode and time of the file itself.
    bool unchanged;
};

// Each file case is combined with each way of writing, so the parameter is a pair of the two.
class InPlaceConversions
    : public ConversionTest,
      public ::testing::WithParamInterface<std::tuple<InPlaceCase, WritingThreadChoice>> {};

// Small blocks make many hand-overs, and many comparisons with the file read again.
TEST_P(InPlaceConversions, ReplaceTheFileOrLeaveItWhenNothingWouldChange) {
    const auto& [c, thread] = GetParam();
    const std::string path = folder.write("in-place.txt", c.before);
    // Must come after the file is written and before its status is taken; otherwise the status
    // would hold the time of the writing and could not tell a quick second write apart.
    SetOldTime(path);
    const struct stat before = StatusOf(path);
    RecordingMessageBoxService service;
    // Source and destination are the same path, which gives SameFile elsewhere; inPlace turns it
    // into a request to replace the file. A block size of 16 spreads the long sample over more
    // than 180 blocks.
    const ConversionResult result =
        RunConversion({.source = path,
                       .destination = path,
                       .width = c.width,
                       .lineEnding = c.asked,
                       .narrowWidthConfirmed = true,
                       .inPlace = true,
                       .lineEndingFromSource = c.ownLineEnding},
                      {.messageBox = service, .blockSize = 16, .writingThread = thread});
    EXPECT_EQ(result.outcome, ConversionOutcome::Converted);
    EXPECT_EQ(result.unchanged, c.unchanged);
    EXPECT_THAT(service.shown, ElementsAre(Complete));
    EXPECT_EQ(ReadFile(path), c.after);
    EXPECT_EQ(LeftAlone(before, path), c.unchanged);
    // The two entries are source.txt from the fixture and in-place.txt. A temporary copy left
    // behind would be a third, also in the cases where the copy was given up because nothing
    // changed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
        << "a copy was left beside the file";
}

// Seven words go to a line, at most 55 characters, far below the width of 1000 used with it, so
// there is nothing to wrap. The loop stops after word381 at exactly 3000 bytes, on a space, and
// the added line end makes 3002. The text must therefore also come back with that space before its
// last line end.
const std::string LongText = [] {
    std::string text;
    for (int i = 0; text.size() < 3000; ++i) {
        text += "word" + std::to_string(i) + (i % 7 == 6 ? "\r\n" : " ");
    }
    return text + "\r\n";
}();

// The line end cases go in pairs. "short\nlines\n" is rewritten when CRLF is asked, but is left
// alone when its own line end is to be kept. In "own_crlf_for_all" the first line's CRLF also
// replaces the LF of the second line, although LF was asked. "a b" has no line end to take, so the
// asked one is used. An empty file gives an empty result and counts as unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, InPlaceConversions,
    ::testing::Combine(
        ::testing::Values(InPlaceCase{"wrapped", "The quick brown fox\r\njumps over the lazy dog\n",
                                      10, LineEnding::CrLf, false, ConvertedAt10, false},
                          InPlaceCase{"fitting", "short\r\nlines\r\n", 10, LineEnding::CrLf, false,
                                      "short\r\nlines\r\n", true},
                          InPlaceCase{"fitting_over_many_blocks", LongText, 1000, LineEnding::CrLf,
                                      false, LongText, true},
                          InPlaceCase{"other_line_end_asked", "short\nlines\n", 10,
                                      LineEnding::CrLf, false, "short\r\nlines\r\n", false},
                          InPlaceCase{"own_line_end_kept", "short\nlines\n", 10, LineEnding::CrLf,
                                      true, "short\nlines\n", true},
                          InPlaceCase{"own_crlf_for_all", "a b\r\nc d\n", 2, LineEnding::Lf, true,
                                      "a\r\nb\r\nc\r\nd\r\n", false},
                          InPlaceCase{"no_line_end_takes_the_asked_one", "a b", 2, LineEnding::CrLf,
                                      true, "a\r\nb\r\n", false},
                          // Only the last byte differs: the comparison reads to the end.
                          InPlaceCase{"last_line_without_its_end",
                                      LongText.substr(0, LongText.size() - 2), 1000,
                                      LineEnding::CrLf, false, LongText, false},
                          // As long as the file, and unlike it only in its last byte.
                          InPlaceCase{"lone_cr_at_the_end", "short\r", 10, LineEnding::Lf, false,
                                      "short\n", false},
                          InPlaceCase{"empty", "", 10, LineEnding::CrLf, false, "", true}),
        testing::WritingWays()),
    [](const auto& param) {
        // Each file case appears once for each way of writing, and GoogleTest requires unique test
        // names, so the thread is added to the name. Only letters, digits and underscores may be
        // used in it.
        const WritingThreadChoice thread = std::get<1>(param.param);
        return std::string(std::get<0>(param.param).name) +
               (thread == WritingThreadChoice::Never ? "_calling_thread" : "_writing_thread");
    });

// Writing where the file stands would destroy what is still to be read.
TEST_F(ConversionTest, RefusesInPlaceAFileThatOnlyWritingWhereItStandsCouldReach) {
    const std::string path = folder.write("linked.txt", SourceText);
    // The second name is what makes the difference: a new copy would take over one name and leave
    // the old text under the other. The refusal must come before the file is written, so the text
    // is compared afterwards.
    fs::create_hard_link(path, folder.file("second-name.txt"));
    RecordingMessageBoxService service;
    const ConversionResult result = RunConversion({.source = path,
                                                   .destination = path,
                                                   .width = 10,
                                                   .narrowWidthConfirmed = true,
                                                   .inPlace = true},
                                                  {service});
    EXPECT_EQ(result.outcome, ConversionOutcome::NotReplaceable);
    EXPECT_THAT(service.shown,
                ElementsAre(Report("The file \"" + path +
                                   "\" can not be converted in place: it has more than one name "
                                   "(hard links), which a new copy would part. Nothing was "
                                   "changed.")));
    EXPECT_EQ(ReadFile(path), SourceText);
}

TEST_F(ConversionTest, RefusesStandardInputInPlace) {
    RecordingMessageBoxService service;
    // The two names are equal, but the outcome is NotReplaceable and not SameFile: for an in-place
    // request the reason is that a stream has no file behind it to replace.
    const ConversionResult result = RunConversion({.source = FileName::StandardStream(),
                                                   .destination = FileName::StandardStream(),
                                                   .inPlace = true},
                                                  {service});
    EXPECT_EQ(result.outcome, ConversionOutcome::NotReplaceable);
    EXPECT_THAT(service.shown, ElementsAre(Report("Standard input (\"-\") can not be converted "
                                                  "in place: there is no file to replace.")));
}

// Out of place, the file's own line end is taken just the same.
TEST_F(ConversionTest, TakesTheSourcesFirstLineEndWhenAsked) {
    // The first line ends in CRLF, the second in LF, and LF is asked. At width 2 "a b" is split in
    // two, and all three lines get CRLF: the new break, the kept one and the one that was LF. If
    // the setting were ignored, LF would show in the result.
    const std::string crlf = folder.write("crlf.txt", "a b\r\nc\n");
    RecordingMessageBoxService service;
    RunConversion({.source = crlf,
                   .destination = destination,
                   .width = 2,
                   .lineEnding = LineEnding::Lf,
                   .narrowWidthConfirmed = true,
                   .lineEndingFromSource = true},
                  {service});
    EXPECT_EQ(ReadFile(destination), "a\r\nb\r\nc\r\n");
}

}  // namespace
}  // namespace foldwright

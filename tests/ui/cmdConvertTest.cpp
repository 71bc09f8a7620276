// "Convert file" as the window runs it: the captions and the width text as they stand at the
// click, on a toolkit that holds them and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/NamedCase.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WidthSamples.h"
#include "ui/frmMainCommands.h"

namespace foldwright {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::Report;
using testing::ShownMessage;
using testing::TemporaryFolder;
using ui::ControlId;

// Captions and a text box, with no dialogs: the tests set what the labels show.
class CaptionsOnly final : public ui::WindowToolkit {
public:
    // Keeps a reference, so the message box service must outlive the toolkit.
    explicit CaptionsOnly(MessageBoxService& messages) : messages_(messages) {}

    bool ShowFileDialog(ui::FileDialogKind, std::string_view) override {
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "a file dialog showed";
        return false;
    }
    void SetChosenFile(const std::string&) override {}
    void SetCaptionToChosenFile(ControlId) override {}
    // at() throws for a control that has no entry, so a command that reads an unexpected label
    // fails the test instead of getting an empty text.
    std::string PathCaption(ControlId label) const override { return texts.at(label); }
    std::string Text(ControlId textBox) const override { return texts.at(textBox); }
    MessageBoxService& WindowMessages() override { return messages_; }
    void WhileBusy(MessageBoxService& messages,
                   const std::function<void(MessageBoxService&)>& work) override {
        // Runs the work to its end on the calling thread before returning, and hands it the same
        // service it was given, so that its messages land in the one record.
        work(messages);
    }

    // Starts with both paths unset and a width of 70; the fixture overwrites all three entries
    // before it clicks.
    std::map<ControlId, std::string> texts{
        {ControlId::lblSource, "(None)"}, {ControlId::lblSave, "(None)"}, {ControlId::txtLW, "70"}};

private:
    MessageBoxService& messages_;
};

// Failure messages name the case rather than dump its bytes.
template <class Case>
requires requires(const Case& c) {
    // Limits the template to types with a `name` member. Without this it would also match types
    // that have none and fail to compile for them.
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The expected texts are spelled out here instead of taken from the program's own constants, so a
// change of wording there fails these tests.
const ShownMessage NotSet = Report("You must set \"source\" and \"Save\" files.");
const ShownMessage SameFile = Report("\"Source\" and \"Save\" files can not be the same.");
const ShownMessage Complete = Report("Conversion complete.");
const ShownMessage WidthQuestion{
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?",
    68};

const std::string SourceText = "The quick brown fox\r\njumps over the lazy dog\n";
// "The quick" takes 9 characters and " brown" would make 15, so the line breaks there; "jumps
// over" takes exactly 10 and still fits. The second source line ends in a lone LF, yet the output
// ends in CR LF throughout.
const std::string ConvertedAt10 = "The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n";
const std::string OldDestination = "an older save file that must survive\r\n";

// Gives each test a temporary folder with a source file in it, and one call that sets the
// captions, clicks and returns the messages in the order they were shown. Tests compare that whole
// list, so an extra message fails them as much as a missing one.
class ConvertCommand : public ::testing::Test {
protected:
    // Clicks "Convert file" with these captions and width text; the question gets `answer`.
    std::vector<ShownMessage> Click(const std::string& sourceCaption,
                                    const std::string& saveCaption,
                                    const std::string& widthText = "70", int answer = YesAnswer) {
        // A fresh service for each click, so the returned list holds the messages of that click
        // alone. It is declared before the toolkit, which refers to it, and is therefore destroyed
        // after it.
        RecordingMessageBoxService messages(answer);
        CaptionsOnly toolkit(messages);
        toolkit.texts[ControlId::lblSource] = sourceCaption;
        toolkit.texts[ControlId::lblSave] = saveCaption;
        toolkit.texts[ControlId::txtLW] = widthText;
        ui::frmMainCommands(toolkit, &messages).Click(ControlId::cmdConvert);
        return messages.shown;
    }

    // Must stay the first member: the initialisers of the two paths below call it. GoogleTest
    // builds a new fixture for each test, so no test sees the files of another.
    TemporaryFolder folder;
    const std::string source = folder.write("source.txt", SourceText);
    // Just a path: the file does not exist until a test writes it or a conversion creates it,
    // which is what lets tests check for its absence.
    const std::string destination = folder.file("destination.txt");
};

TEST_F(ConvertCommand, ConvertsAndReportsCompletion) {
    EXPECT_THAT(Click(source, destination, "10"), ElementsAre(WidthQuestion, Complete));
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
    EXPECT_EQ(ReadFile(source), SourceText);
}

// --- A path not set ---------------------------------------------------------------------------

struct NotSetCase {
    const char* name;
    // True puts the "(None)" caption in place of the path, which is how the command learns that
    // nothing was chosen.
    bool sourceUnset;
    bool destinationUnset;
    const char* widthText;
};

class NotSetCases : public ConvertCommand, public ::testing::WithParamInterface<NotSetCase> {};

// The width text is not even looked at: a bad one still gives only the not-set message.
TEST_P(NotSetCases, ShowOnlyTheNotSetMessageAndTouchNoFile) {
    const NotSetCase& c = GetParam();
    // An older file is put in place first, so that opening the destination for writing too early
    // would show as lost content.
    folder.write("destination.txt", OldDestination);
    EXPECT_THAT(Click(c.sourceUnset ? "(None)" : source,
                      c.destinationUnset ? "(None)" : destination, c.widthText),
                ElementsAre(NotSet));
    EXPECT_EQ(ReadFile(destination), OldDestination);
    EXPECT_EQ(ReadFile(source), SourceText);
}

// With both paths set, "5" would bring the question, and "" and "ab" a refusal; here none of these
// may appear.
INSTANTIATE_TEST_SUITE_P(
    ACaptionIsTheMarker, NotSetCases,
    ::testing::Values(NotSetCase{"both", true, true, "70"},
                      NotSetCase{"source_only", true, false, "70"},
                      NotSetCase{"destination_only", false, true, "70"},
                      NotSetCase{"both_with_a_small_width", true, true, "5"},
                      NotSetCase{"source_with_an_empty_width", true, false, ""},
                      NotSetCase{"both_with_an_empty_width", true, true, ""},
                      NotSetCase{"destination_with_letters_as_width", false, true, "ab"}),
    testing::NamedCase());

// A caption that only resembles the marker is a path: equal look-alikes reach the same-file
// check.
class MarkerLookAlikes : public ConvertCommand,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkerLookAlikes, CountAsAChosenPath) {
    EXPECT_THAT(Click(GetParam(), GetParam()), ElementsAre(SameFile));
}

// And one as the source alone is opened as a file.
TEST_P(MarkerLookAlikes, AreOpenedAsTheSource) {
    // These captions are relative names, so the test relies on the working directory holding no
    // file of that name. The destination must still be absent afterwards: a source that fails to
    // open may leave no empty output behind.
    EXPECT_THAT(Click(GetParam(), destination),
                ElementsAre(Report("Could not open the source file \"" + std::string(GetParam()) +
                                   "\": No such file or directory.")));
    EXPECT_FALSE(fs::exists(destination));
}

// The variants differ from the marker in case, an outer blank, the brackets or a final line break,
// so the comparison has to be exact, with no trimming.
INSTANTIATE_TEST_SUITE_P(CaseOrBlanks, MarkerLookAlikes,
                         ::testing::Values("(none)", "(NONE)", " (None)", "(None) ", "None",
                                           "(None)\n"));

// --- The same file ----------------------------------------------------------------------------

// Refused before the width is asked about, and before it is read.
TEST_F(ConvertCommand, RefusesEqualPathsBeforeTheWidth) {
    // Alone, "5" would ask, "ab" would be refused and "70" would pass silently; the same single
    // message for all three shows that the width played no part.
    for (const char* widthText : {"5", "ab", "70"}) {
        EXPECT_THAT(Click(source, source, widthText), ElementsAre(SameFile)) << widthText;
    }
    EXPECT_EQ(ReadFile(source), SourceText);
}

// Another name of the source passes the texts' comparison, so the question comes first, and
// then the conversion finds the one file.
TEST_F(ConvertCommand, AsksAboutTheWidthBeforeFindingTheSourceUnderAnotherName) {
    // A hard link gives one file two path texts. Writing to the link would overwrite the source
    // itself, which is why its content is checked at the end.
    fs::create_hard_link(source, folder.file("hard.txt"));
    EXPECT_THAT(Click(source, folder.file("hard.txt"), "10"), ElementsAre(WidthQuestion, SameFile));
    EXPECT_EQ(ReadFile(source), SourceText);
}

// --- The width --------------------------------------------------------------------------------

using testing::At0;
using testing::Overlong14At0;
using testing::WidthSource;

struct WidthCase {
    const char* name;
    const char* widthText;
    bool asks;
    std::string expected;
    // Differs from the default when words are longer than the width, because the report then also
    // counts the affected lines.
    std::string completion = "Conversion complete.";
};

class WidthCases : public ConvertCommand, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(WidthCases, AskBelowTwentyAndConvertAtTheRoundedWidthAfterYes) {
    const WidthCase& c = GetParam();
    // Uses a source of its own, since the fixture's text does not tell neighbouring widths apart.
    const std::string widthSource = folder.write("width.txt", WidthSource);
    const std::vector<ShownMessage> shown = Click(widthSource, destination, c.widthText, YesAnswer);
    if (c.asks) {
        EXPECT_THAT(shown, ElementsAre(WidthQuestion, Report(c.completion)));
    } else {
        EXPECT_THAT(shown, ElementsAre(Report(c.completion)));
    }
    EXPECT_EQ(ReadFile(destination), c.expected);
}

// Seven two-letter words with six blanks take exactly 20 characters, so "gg" stays on the first
// line at 20 and moves down at 19. At 5, "a b c" just fits. At 2 the two-letter words still fit
// and the lone blank survives; at 0 all 14 words are too long, which changes the completion
// message.
INSTANTIATE_TEST_SUITE_P(
    WidthTexts, WidthCases,
    ::testing::Values(
        WidthCase{"seventy", "70", false, WidthSource},
        WidthCase{"twenty", "20", false, "aa bb cc dd ee ff gg\r\nhh ii jj kk\r\na b c\r\n \r\n"},
        WidthCase{"nineteen", "19", true, "aa bb cc dd ee ff\r\ngg hh ii jj kk\r\na b c\r\n \r\n"},
        WidthCase{"nineteen_and_a_half_rounds_to_twenty", "19.5", true,
                  "aa bb cc dd ee ff gg\r\nhh ii jj kk\r\na b c\r\n \r\n"},
        WidthCase{"five", "5", true,
                  "aa bb\r\ncc dd\r\nee ff\r\ngg hh\r\nii jj\r\nkk\r\na b c\r\n \r\n"},
        WidthCase{"two_and_a_half_rounds_to_two", "2.5", true,
                  "aa\r\nbb\r\ncc\r\ndd\r\nee\r\nff\r\ngg\r\nhh\r\nii\r\njj\r\nkk\r\n"
                  "a\r\nb\r\nc\r\n \r\n"},
        WidthCase{"zero", "0", true, At0, Overlong14At0},
        WidthCase{"half_rounds_to_zero", ".5", true, At0, Overlong14At0},
        WidthCase{"minus_nine_behaves_as_zero", "-9", true, At0, Overlong14At0}),
    testing::NamedCase());

class DeclinedWidths : public ConvertCommand, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeclinedWidths, CreateNoDestination) {
    // The question must be the only message: after a No there is neither a completion report nor
    // an error.
    EXPECT_THAT(Click(source, destination, GetParam(), NoAnswer), ElementsAre(WidthQuestion));
    EXPECT_FALSE(fs::exists(destination));
}

TEST_P(DeclinedWidths, KeepTheContentOfAnExistingDestination) {
    // Unlike the test above, this one starts with a file in place, which a No must leave neither
    // emptied nor replaced.
    folder.write("destination.txt", OldDestination);
    EXPECT_THAT(Click(source, destination, GetParam(), NoAnswer), ElementsAre(WidthQuestion));
    EXPECT_EQ(ReadFile(destination), OldDestination);
}

// 19.5 belongs here although it rounds to 20, because the typed number decides whether to ask.
INSTANTIATE_TEST_SUITE_P(BelowTwenty, DeclinedWidths,
                         ::testing::Values("19", "5", "0", "-9", ".5", "19.5"));

// Only No stops: any other answer, whatever the button, goes on.
TEST_F(ConvertCommand, GoesOnAfterAnyAnswerButNo) {
    EXPECT_THAT(Click(source, destination, "10", OkAnswer), ElementsAre(WidthQuestion, Complete));
    EXPECT_EQ(ReadFile(destination), ConvertedAt10);
}

struct BadWidthCase {
    const char* name;
    const char* widthText;
    const char* message;
};

// The two refusals stay apart: a text that cannot be read as a number gets the first, and a
// readable number whose rounded value leaves the range gets the second.
const char* const NotANumber = "The line width must be a number, such as 70.";
const char* const OutOfRange = "The line width must be a number from -32768 to 32767.";

class BadWidths : public ConvertCommand, public ::testing::WithParamInterface<BadWidthCase> {};

// Checked before the question, so that no Yes is followed by a refusal, and before any file.
TEST_P(BadWidths, GiveTheirMessageAndOpenNothing) {
    const BadWidthCase& c = GetParam();
    // Click answers Yes by default, and -32769 is also below 20, so a range check made after the
    // question would show up as a second message here.
    EXPECT_THAT(Click(source, destination, c.widthText), ElementsAre(Report(c.message)));
    EXPECT_FALSE(fs::exists(destination));
}

// An empty or blank text is refused like letters are; it counts neither as 0 nor as the usual 70.
INSTANTIATE_TEST_SUITE_P(WidthTexts, BadWidths,
                         ::testing::Values(BadWidthCase{"empty", "", NotANumber},
                                           BadWidthCase{"blanks_only", "  ", NotANumber},
                                           BadWidthCase{"letters", "ab", NotANumber},
                                           BadWidthCase{"lone_minus", "-", NotANumber},
                                           BadWidthCase{"lone_plus", "+", NotANumber},
                                           BadWidthCase{"lone_point", ".", NotANumber},
                                           BadWidthCase{"far_too_wide", "99999", OutOfRange},
                                           BadWidthCase{"far_too_negative", "-32769", OutOfRange}),
                         testing::NamedCase());

}  // namespace
}  // namespace foldwright

/*
 * Drives the main window through a toolkit-neutral driver and checks what a user would see:
 * captions, message boxes, proposed files and the converted file on disk. A test first queues its
 * dialog answers with choose(), cancel() or acceptProposed() and then clicks; a dialog takes the
 * next answer from the queue, so answers must be queued in the order of the clicks. Message boxes
 * go to a recording service that is given its answer beforehand, and the files live in a temporary
 * folder of the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "conversion/Messages.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/WindowDriver.h"
#include "ui/ApplicationText.h"
#include "ui/Confirmation.h"

namespace foldwright {
namespace {

using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::ShownMessage;
using testing::TemporaryFolder;
using ui::ControlId;

// 75 characters in words: one cut at 70.
const std::string LongLine =
    "The quick brown fox jumps over the lazy dog and keeps running far away now";

// The four commands on the window of the toolkit under test.
class Commands : public ::testing::Test {
protected:
    std::string caption(ControlId id) { return window->caption(id); }
    void click(ControlId id) { window->click(id); }
    // Gives the full name of a file in the test's folder without creating it; folder.write() is
    // what puts one there.
    std::string path(const std::string& name) { return folder.file(name); }

    // The order of these members matters: the window is built with a reference to messages, so
    // messages must be constructed before it and, as members are destroyed in reverse, outlive it.
    TemporaryFolder folder;
    RecordingMessageBoxService messages{YesAnswer};
    std::unique_ptr<testing::WindowDriver> window = testing::MakeWindowDriver(messages);
};

// The words up to "away" take exactly 70 characters and stay on the first line; the space at the
// break is dropped and "now" gets a line of its own.
TEST_F(Commands, ChooseBothFilesAndConvertFromEndToEnd) {
    const std::string source = folder.write("in.txt", LongLine + "\r\n");
    const std::string destination = path("out.txt");
    // Both answers are queued before any click: the source dialog takes the first, the save dialog
    // the second.
    window->choose(source);
    window->choose(destination);

    click(ControlId::cmdSource);
    EXPECT_EQ(caption(ControlId::lblSource), source);
    click(ControlId::cmdSave);
    EXPECT_EQ(caption(ControlId::lblSave), destination);
    click(ControlId::cmdConvert);

    EXPECT_EQ(ReadFile(folder.file("out.txt")),
              "The quick brown fox jumps over the lazy dog and keeps running far away\r\nnow\r\n");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::Complete), ReportStyle}}));
}

// Both dialogs share one remembered file. The first has nothing to propose, the save dialog
// proposes the source just chosen, and the third still does, because the cancel in between must
// not clear it.
TEST_F(Commands, BothDialogsProposeTheFileChosenLast) {
    const std::string source = folder.write("in.txt", "");
    window->choose(source);
    window->cancel();
    window->cancel();
    click(ControlId::cmdSource);
    click(ControlId::cmdSave);
    click(ControlId::cmdSource);

    using Shown = testing::WindowDriver::DialogShown;
    EXPECT_EQ(window->dialogsShown(), (std::vector<Shown>{{ui::FileDialogKind::Open, ""},
                                                          {ui::FileDialogKind::Save, source},
                                                          {ui::FileDialogKind::Open, source}}));
}

TEST_F(Commands, AFreshWindowAnswersConvertWithTheNotSetMessage) {
    click(ControlId::cmdConvert);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(ui::NotSetMessage), ReportStyle}}));
}

// acceptProposed() returns the file the save dialog offers, which is the source chosen just
// before, so source and destination are equal. Convert must refuse, and the last check proves that
// the source was not truncated or rewritten on the way.
TEST_F(Commands, AcceptingTheProposedSaveFileGivesTheSameFileRefusal) {
    const std::string content = LongLine + "\r\n";
    const std::string source = folder.write("in.txt", content);
    window->choose(source);
    window->acceptProposed();
    click(ControlId::cmdSource);
    click(ControlId::cmdSave);
    EXPECT_EQ(caption(ControlId::lblSave), source);
    click(ControlId::cmdConvert);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::SameFile), ReportStyle}}));
    EXPECT_EQ(ReadFile(folder.file("in.txt")), content);
}

TEST_F(Commands, ACancelledDialogLeavesTheCaptionAndShowsNothing) {
    // No file of this name is written; choosing it must still raise no message box.
    const std::string source = path("in.txt");
    window->cancel();
    window->cancel();
    click(ControlId::cmdSource);
    click(ControlId::cmdSave);
    EXPECT_EQ(caption(ControlId::lblSource), "(None)");
    EXPECT_EQ(caption(ControlId::lblSave), "(None)");

    // Both clicks come before the check, so a cancel that set the caption back to "(None)" or
    // emptied it would fail here.
    for (const auto& [button, label] : {std::pair{ControlId::cmdSource, ControlId::lblSource},
                                        std::pair{ControlId::cmdSave, ControlId::lblSave}}) {
        window->choose(source);
        window->cancel();
        click(button);
        click(button);
        EXPECT_EQ(caption(label), source);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// The names cover a missing extension, one other than .txt, and markup with an ampersand, which
// must come back character for character. None of these files is created.
TEST_F(Commands, ChoosingAgainReplacesTheCaptionWhateverTheName) {
    for (const std::string& chosen : {path("first.txt"), path("no extension"), path("notes.log"),
                                      path("<b>bold</b> & more.txt")}) {
        window->choose(chosen);
        click(ControlId::cmdSave);
        EXPECT_EQ(caption(ControlId::lblSave), chosen);
    }
}

// Width 19 brings up the width question; answered No, the conversion must leave no output file.
// Width 1 answered Yes goes through with two boxes shown, and "a b c" comes out as three lines of
// one letter.
TEST_F(Commands, ConvertTakesTheLineWidthAsTyped) {
    window->choose(folder.write("in.txt", "a b c\r\n"));
    window->choose(path("out.txt"));
    click(ControlId::cmdSource);
    click(ControlId::cmdSave);

    window->setText(ControlId::txtLW, "19");
    // Assigning keeps the object that the window refers to and replaces its contents: the answer
    // changes and the list of shown boxes starts empty again, so the counts below cover one
    // conversion.
    messages = RecordingMessageBoxService(NoAnswer);
    click(ControlId::cmdConvert);
    EXPECT_EQ(
        messages.shown,
        (std::vector<ShownMessage>{{std::string(ui::messages::WidthQuestion), QuestionStyle}}));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt")));

    window->setText(ControlId::txtLW, "1");
    messages = RecordingMessageBoxService(YesAnswer);
    click(ControlId::cmdConvert);
    EXPECT_EQ(messages.shown.size(), 2U);
    EXPECT_EQ(ReadFile(folder.file("out.txt")), "a\r\nb\r\nc\r\n");
}

TEST_F(Commands, AboutShowsNameVersionAndCopyrightOnThreeLines) {
    click(ControlId::cmdAbout);
    // An assertion that stops the test, since indexing an empty list below would be undefined
    // behaviour.
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].style, ReportStyle);
    // The second of the three lines is the empty one between the two line breaks.
    EXPECT_EQ(messages.shown[0].text, "Foldwright 1.00\n\nCopyright © 2026 The Foldwright authors");
    EXPECT_EQ(caption(ControlId::lblSource), "(None)");
    EXPECT_EQ(caption(ControlId::lblSave), "(None)");
}

TEST_F(Commands, AFileHandedOverIsTheSourceAsIfChosenAndConvertsFromEndToEnd) {
    const std::string source = folder.write("in.txt", LongLine + "\r\n");
    // The path becomes the source without a dialog, which is why the list of dialogs at the end
    // holds the save dialog alone.
    ASSERT_TRUE(window->handOver(source));
    EXPECT_EQ(caption(ControlId::lblSource), source);
    EXPECT_EQ(window->spokenPath(ControlId::lblSource), source);
    EXPECT_EQ(caption(ControlId::lblSave), "(None)");

    window->choose(path("out.txt"));
    click(ControlId::cmdSave);
    click(ControlId::cmdConvert);
    EXPECT_EQ(ReadFile(folder.file("out.txt")),
              "The quick brown fox jumps over the lazy dog and keeps running far away\r\nnow\r\n");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::Complete), ReportStyle}}));
    using Shown = testing::WindowDriver::DialogShown;
    EXPECT_EQ(window->dialogsShown(), (std::vector<Shown>{{ui::FileDialogKind::Save, source}}))
        << "the save dialog proposes the file handed over, as after the source dialog";
}

// Handing over does not require the file to exist: it succeeds and the caption shows the path. The
// failure comes at Convert, as one box whose text contains the path, and no output file may be
// left behind.
TEST_F(Commands, AMissingFileHandedOverIsShownAndRefusedWhenConverting) {
    const std::string missing = path("missing.txt");
    ASSERT_TRUE(window->handOver(missing));
    EXPECT_EQ(caption(ControlId::lblSource), missing);
    window->choose(path("out.txt"));
    click(ControlId::cmdSave);
    click(ControlId::cmdConvert);
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_NE(messages.shown[0].text.find(missing), std::string::npos) << messages.shown[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt")));
}

TEST_F(Commands, TheWindowTakesTheFirstFileOfADropAndNothingElse) {
    EXPECT_TRUE(window->acceptsDrops());
    const std::string first = folder.write("first.txt", "");
    const std::string second = folder.write("second.txt", "");
    std::filesystem::create_directory(folder.path() / "a folder");
    const std::string aFolder = path("a folder");

    window->drop({aFolder});
    EXPECT_EQ(caption(ControlId::lblSource), "(None)") << "a folder is not a source";
    // A folder is skipped rather than ending the search: first is taken although it comes second
    // in the list, and the file after it is ignored.
    window->drop({aFolder, first, second});
    EXPECT_EQ(caption(ControlId::lblSource), first);
    EXPECT_EQ(window->spokenPath(ControlId::lblSource), first);
    window->drop({second});
    EXPECT_EQ(caption(ControlId::lblSource), second) << "a drop replaces the source";
    EXPECT_EQ(caption(ControlId::lblSave), "(None)");

    // The cancelled dialog serves as a probe: its proposal shows that a drop also sets the file
    // the dialogs remember, here the one dropped last.
    window->cancel();
    click(ControlId::cmdSource);
    using Shown = testing::WindowDriver::DialogShown;
    EXPECT_EQ(window->dialogsShown(), (std::vector<Shown>{{ui::FileDialogKind::Open, second}}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Commands, NoDropIsTakenWhileADialogOrAMessageBoxStandsOpen) {
    const std::string dropped = folder.write("dropped.txt", "");
    // Queues a dialog that attempts the drop while it stands open and then cancels, so a caption
    // other than "(None)" could come only from the drop.
    window->dropWhileOpen({dropped});
    click(ControlId::cmdSource);
    EXPECT_EQ(caption(ControlId::lblSource), "(None)");

    // Starts as true so that the test also fails if the callback below does not run.
    bool handedOver = true;
    messages.whileShown = [&] {
        window->drop({dropped});
        handedOver = window->handOver(dropped);
    };
    // With no source chosen, Convert raises the not-set box, which gives the callback an open
    // message box to act under.
    click(ControlId::cmdConvert);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(ui::NotSetMessage), ReportStyle}}));
    EXPECT_EQ(caption(ControlId::lblSource), "(None)");
    EXPECT_FALSE(handedOver) << "nor a file handed over while the box stands open";

    // The callback refers to locals of this test, while messages belongs to the fixture and lives
    // longer.
    messages.whileShown = nullptr;
    window->drop({dropped});
    EXPECT_EQ(caption(ControlId::lblSource), dropped) << "taken once the window is idle again";
}

// Every part of a path's name, and the path that they make below the test's folder.
std::string Nested(const TemporaryFolder& folder, std::initializer_list<const char*> parts) {
    std::filesystem::path path = folder.path();
    for (const char* part : parts) {
        // Appending inserts the separator; an absolute part would replace everything before it.
        path /= part;
    }
    return path.string();
}

TEST_F(Commands, ALongPathIsShownElidedWithItsFileNameAndConvertsWithTheWholePath) {
    // Long enough that eliding the middle of the whole path would cut into it.
    const char* name = "the source file with a longer name.txt";
    const std::string source = Nested(folder, {"a-rather-long-directory-name-to-read",
                                               "another-quite-long-directory-name-too", name});
    std::filesystem::create_directories(std::filesystem::path(source).parent_path());
    folder.write(source, LongLine + "\r\n");  // a full path stands for itself
    window->choose(source);
    click(ControlId::cmdSource);

    // shown() is the text as the label displays it, possibly shortened, while caption(), the
    // tooltip and the spoken path must give the whole path. Conversion has to use the whole one
    // too, or the source would not be found.
    const std::string shown = window->shown(ControlId::lblSource);
    EXPECT_LT(shown.size(), source.size());
    EXPECT_EQ(shown.substr(0, 4), source.substr(0, 4)) << shown << ": elided in the middle";
    EXPECT_TRUE(shown.ends_with(name)) << shown << ": the file name stays whole";
    EXPECT_EQ(window->toolTip(ControlId::lblSource), source);
    EXPECT_EQ(window->spokenPath(ControlId::lblSource), source);
    EXPECT_EQ(caption(ControlId::lblSource), source);

    window->choose(path("out.txt"));
    click(ControlId::cmdSave);
    click(ControlId::cmdConvert);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::Complete), ReportStyle}}));
    EXPECT_EQ(ReadFile(folder.file("out.txt")),
              "The quick brown fox jumps over the lazy dog and keeps running far away\r\nnow\r\n");
}

TEST_F(Commands, APathThatFitsIsShownWholeWithoutATooltip) {
    // The temporary string lives until the end of this statement, long enough for Nested() to copy
    // its characters.
    const std::string longPath = Nested(folder, {std::string(150, 'x').c_str()});
    window->choose(longPath);
    click(ControlId::cmdSave);
    // The first path must be too long to fit, so that the second choice has a tooltip to clear.
    EXPECT_NE(window->shown(ControlId::lblSave), longPath);

    const std::string fits = "notes.txt";  // a name the fake dialog returns as it is
    window->choose(fits);
    click(ControlId::cmdSave);
    EXPECT_EQ(window->shown(ControlId::lblSave), fits);
    EXPECT_EQ(window->toolTip(ControlId::lblSave), "") << "no tooltip once the path fits again";
    EXPECT_EQ(window->spokenPath(ControlId::lblSave), fits);
    EXPECT_EQ(window->shown(ControlId::lblSource), "(None)");
    EXPECT_EQ(window->toolTip(ControlId::lblSource), "");
}

}  // namespace
}  // namespace foldwright

/*
 * Runs the window's commands from button click to result: captions, dialog requests, recorded
 * messages and the files on disk. Each test queues its dialog answers first, in the order in which
 * its clicks will use them, because the fake dialog takes one per opening and fails the test when
 * none is left. Real files live in a temporary folder that belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "conversion/Messages.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/qt/WindowFixture.h"

namespace foldwright {
namespace {

using testing::ReadFile;
using testing::ShownMessage;
using testing::TemporaryFolder;
using testing::WindowFixture;

// Gives each test its own window, message recorder, dialog queue and folder, so no choice carries
// over from one test to the next.
class Commands : public WindowFixture {
protected:
    QString caption(const char* label) { return control<QLabel>(label).text(); }
    void click(const char* button) { QTest::mouseClick(&control(button), Qt::LeftButton); }
    QString path(const std::string& name) { return QString::fromStdString(folder.file(name)); }

    TemporaryFolder folder;
};

// 75 characters in words: one cut at 70.
const std::string LongLine =
    "The quick brown fox jumps over the lazy dog and keeps running far away now";

TEST_F(Commands, ChooseBothFilesAndConvertFromEndToEnd) {
    const QString source = QString::fromStdString(folder.write("in.txt", LongLine + "\r\n"));
    const QString destination = path("out.txt");
    // The first answer goes to cmdSource and the second to cmdSave, matching the clicks below.
    dialogs.choose(source);
    dialogs.choose(destination);

    click("cmdSource");
    EXPECT_EQ(caption("lblSource"), source);
    click("cmdSave");
    EXPECT_EQ(caption("lblSave"), destination);
    click("cmdConvert");

    // The text up to "away" is exactly 70 characters long, which just fits the initial width of
    // 70. The blank at the break is dropped, and "now" gets a line of its own.
    EXPECT_EQ(ReadFile(folder.file("out.txt")),
              "The quick brown fox jumps over the lazy dog and keeps running far away\r\nnow\r\n");
    // Comparing the whole list also shows that no question came up at this width.
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::Complete), ReportStyle}}));
}

TEST_F(Commands, BothDialogsListTextFilesAndProposeTheFileChosenLast) {
    const QString source = QString::fromStdString(folder.write("in.txt", ""));
    dialogs.choose(source);
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    click("cmdSource");

    ASSERT_EQ(dialogs.requests.size(), 3U);
    const auto& first = dialogs.requests[0];
    EXPECT_EQ(first.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(first.nameFilters, QStringList{"Text Files (*.txt)"});
    EXPECT_TRUE(first.folder.isEmpty());
    EXPECT_TRUE(first.proposedName.isEmpty());
    // Both later dialogs propose the source. The cancelled save dialog between them chose nothing,
    // so it leaves the proposal for the third one as it was.
    for (const std::size_t later : {1U, 2U}) {
        const auto& request = dialogs.requests[later];
        // Request 1 came from cmdSave and request 2 from the second click on cmdSource.
        EXPECT_EQ(request.kind, later == 1 ? ui::FileDialogKind::Save : ui::FileDialogKind::Open);
        EXPECT_EQ(request.nameFilters, QStringList{"Text Files (*.txt)"});
        EXPECT_EQ(request.folder, QFileInfo(source).absolutePath());
        EXPECT_EQ(request.proposedName, "in.txt");
    }
}

TEST_F(Commands, AFreshWindowAnswersConvertWithTheNotSetMessage) {
    click("cmdConvert");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::NotSet), ReportStyle}}));
}

TEST_F(Commands, AcceptingTheProposedSaveFileGivesTheSameFileRefusal) {
    const std::string content = LongLine + "\r\n";
    const QString source = QString::fromStdString(folder.write("in.txt", content));
    dialogs.choose(source);
    // Clicking OK on the proposal joins its folder and name again, which yields the path of the
    // source itself.
    dialogs.acceptProposed();
    click("cmdSource");
    click("cmdSave");
    EXPECT_EQ(caption("lblSave"), source);
    click("cmdConvert");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::SameFile), ReportStyle}}));
    // The refusal has to come before anything is written, or the source would lose its content.
    EXPECT_EQ(ReadFile(folder.file("in.txt")), content);
}

TEST_F(Commands, ACancelledDialogLeavesTheCaptionAndShowsNothing) {
    const QString source = path("in.txt");
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    EXPECT_EQ(caption("lblSource"), "(None)");
    EXPECT_EQ(caption("lblSave"), "(None)");

    // The second half cancels after a successful choice: the earlier path must stay and not fall
    // back to "(None)".
    dialogs.choose(source);
    dialogs.cancel();
    click("cmdSource");
    click("cmdSource");
    EXPECT_EQ(caption("lblSource"), source);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Commands, ChoosingAgainReplacesTheCaptionWhateverTheName) {
    // The names cover a missing extension, an extension outside the filter, and characters that
    // could be taken for markup or a shortcut mark.
    for (const QString& chosen : {path("first.txt"), path("no extension"), path("notes.log"),
                                  path("<b>bold</b> & more.txt")}) {
        dialogs.choose(chosen);
        click("cmdSave");
        EXPECT_EQ(caption("lblSave"), chosen);
    }
}

// Text drawing may take a pixel beyond the caption's advance.
void ExpectAsWideAsItsCaption(const QLabel& label) {
    const int advance = label.fontMetrics().horizontalAdvance(label.text());
    EXPECT_GE(label.width(), advance);
    EXPECT_LE(label.width(), advance + 2);
}

TEST_F(Commands, ALongPathWidensItsLabelOnOneLinePastTheWindowEdge) {
    auto& label = control<QLabel>("lblSource");
    // A copy, because the label's own geometry changes when the path is chosen.
    const QRect before = label.geometry();
    const QString longPath = path(std::string(120, 'x') + ".txt");
    dialogs.choose(longPath);
    click("cmdSource");
    EXPECT_EQ(label.x(), before.x());
    EXPECT_EQ(label.y(), before.y());
    EXPECT_EQ(label.height(), before.height());
    ExpectAsWideAsItsCaption(label);
    // right() is the label's last column in window coordinates, so a value above the width lies
    // outside the window.
    EXPECT_GT(label.geometry().right(), window.width());

    const QString shortPath = path("a.txt");
    dialogs.choose(shortPath);
    click("cmdSource");
    ExpectAsWideAsItsCaption(label);
}

TEST_F(Commands, ConvertTakesTheLineWidthAsTyped) {
    const QString source = QString::fromStdString(folder.write("in.txt", "a b c\r\n"));
    dialogs.choose(source);
    dialogs.choose(path("out.txt"));
    click("cmdSource");
    click("cmdSave");
    auto& txtLW = control<QLineEdit>("txtLW");

    txtLW.setText("19");
    // Assigning to the member keeps the object that the window was given, while it empties the
    // recorded list and sets a new answer.
    messages = testing::RecordingMessageBoxService(NoAnswer);
    click("cmdConvert");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::WidthQuestion), QuestionStyle}}));
    // Answering No to the width question must stop the run before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt")));

    txtLW.setText("1");
    messages = testing::RecordingMessageBoxService(YesAnswer);
    click("cmdConvert");
    EXPECT_EQ(messages.shown.size(), 2U);
    // At width 1 no two words fit on a line together, so "a b c" becomes three lines.
    EXPECT_EQ(ReadFile(folder.file("out.txt")), "a\r\nb\r\nc\r\n");
}

TEST_F(Commands, AboutShowsNameVersionAndCopyrightOnThreeLines) {
    click("cmdAbout");
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].style, ReportStyle);
    // The second of the three lines is the empty one between the two line breaks.
    EXPECT_EQ(messages.shown[0].text, "Foldwright 1.00\n\nCopyright © 2026 The Foldwright authors");
    EXPECT_EQ(caption("lblSource"), "(None)");
    EXPECT_EQ(caption("lblSave"), "(None)");
}

}  // namespace
}  // namespace foldwright

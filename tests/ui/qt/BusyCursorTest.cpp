/*
 * Checks that BusyCursor shows the wait cursor during its lifetime and lifts it around each
 * message box it passes on. CursorAtMessages stands in for the real boxes and notes the program's
 * cursor at the moment of each call. The first tests use the guard alone, with a box that returns
 * and one that throws; the last runs whole conversions through the window. The override cursor
 * belongs to the application, so a test that left one behind would disturb those after it.
 */
#include "ui/qt/BusyCursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/Messages.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "ui/qt/frmMain.h"

namespace foldwright {
namespace {

// The cursor that the program shows over its windows right now: the override, if any.
std::optional<Qt::CursorShape> ProgramCursor() {
    // Qt returns a null pointer when no override is set, which becomes nullopt here: the ordinary
    // cursor.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt;
}

// Notes the cursor that stood over the program while each message box was shown.
class CursorAtMessages final : public MessageBoxService {
public:
    int ShowMessage(const std::string& text, int style) override {
        texts.push_back(text);
        // Noted before the possible throw, so a failing box leaves its record too.
        cursors.push_back(ProgramCursor());
        if (throwing) {
            throw std::runtime_error("the box failed");
        }
        // Yes to a question lets a conversion carry on to its final report.
        return style == QuestionStyle ? YesAnswer : OkAnswer;
    }
    std::vector<std::string> texts;
    std::vector<std::optional<Qt::CursorShape>> cursors;
    bool throwing = false;
};

TEST(BusyCursor, IsBusyWhileItLivesAndOrdinaryOverEveryMessageBox) {
    CursorAtMessages messages;
    // Asserted first, because an override left from elsewhere would make the later checks
    // meaningless.
    ASSERT_EQ(ProgramCursor(), std::nullopt);
    {
        ui::BusyCursor busy(messages);
        EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
        EXPECT_EQ(busy.ShowMessage("Would you like to continue?", QuestionStyle), YesAnswer);
        EXPECT_EQ(ProgramCursor(), Qt::WaitCursor) << "busy again after the question";
        busy.ShowMessage("done", ReportStyle);
    }
    EXPECT_EQ(ProgramCursor(), std::nullopt);
    EXPECT_EQ(messages.cursors,
              (std::vector<std::optional<Qt::CursorShape>>{std::nullopt, std::nullopt}));
}

TEST(BusyCursor, LeavesNoBusyCursorBehindWhenAMessageBoxFails) {
    CursorAtMessages messages;
    messages.throwing = true;
    {
        ui::BusyCursor busy(messages);
        EXPECT_THROW(busy.ShowMessage("x", ReportStyle), std::runtime_error);
        // The wait cursor must return even when the box throws; otherwise the guard's end would
        // have no override of its own to remove.
        EXPECT_EQ(ProgramCursor(), Qt::WaitCursor);
    }
    EXPECT_EQ(ProgramCursor(), std::nullopt);
}

// Every outcome of "Convert file" ends with its message shown under the ordinary cursor, and
// the window is left without the busy cursor.
TEST(BusyCursor, ConvertFileShowsEveryMessageWithTheOrdinaryCursorAndEndsWithIt) {
    testing::TemporaryFolder folder;
    // The line is 31 characters long and fits in 70. Width 5 brings up the question first, hence
    // two messages for that case.
    const std::string source = folder.write("in.txt", "a b c d e f g h i j k l m n o p\r\n");
    struct Case {
        const char* what;
        std::string source;
        std::string destination;
        const char* width;
        std::size_t messages;
    };
    const Case cases[] = {
        {"converted", source, folder.file("out.txt"), "70", 1},
        {"asked, then converted", source, folder.file("out.txt"), "5", 2},
        {"refused", source, source, "70", 1},
        {"failed", folder.file("missing.txt"), folder.file("out.txt"), "70", 1},
    };
    for (const Case& c : cases) {
        // Service, dialogs and window are new for each case, and the window is declared last so
        // that it is destroyed before what it refers to.
        CursorAtMessages messages;
        testing::FakeFileDialog dialogs;
        ui::frmMain window(messages, dialogs.runner());
        dialogs.choose(QString::fromStdString(c.source));
        dialogs.choose(QString::fromStdString(c.destination));
        QTest::mouseClick(window.findChild<QPushButton*>("cmdSource"), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
        window.findChild<QLineEdit*>("txtLW")->setText(QString::fromUtf8(c.width));
        QTest::mouseClick(window.findChild<QPushButton*>("cmdConvert"), Qt::LeftButton);
        // One comparison covers both the number of messages and the cursor under each: the
        // expected vector is that many empty values.
        EXPECT_EQ(messages.cursors,
                  std::vector<std::optional<Qt::CursorShape>>(c.messages, std::nullopt))
            << c.what;
        EXPECT_EQ(ProgramCursor(), std::nullopt) << c.what;
    }
}

}  // namespace
}  // namespace foldwright

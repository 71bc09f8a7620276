/*
 * Clicks the real buttons of the window and checks what reaches the file dialogs and how a label
 * sizes itself to the chosen path. Answers are queued before the clicks, since the fake dialog
 * fails a test whose dialog finds none waiting.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <string>

#include "tests/support/TemporaryFolder.h"
#include "tests/ui/qt/WindowFixture.h"

namespace foldwright {
namespace {

using testing::TemporaryFolder;
using testing::WindowFixture;

// What the file commands ask of Qt's dialogs and labels; the commands themselves are tested on
// every toolkit's window alike.
class CommandsOnQt : public WindowFixture {
protected:
    void click(const char* button) { QTest::mouseClick(&control(button), Qt::LeftButton); }
    QString path(const std::string& name) { return QString::fromStdString(folder.file(name)); }

    TemporaryFolder folder;
};

TEST_F(CommandsOnQt, BothDialogsListTextFilesStartingWhereThePlatformChooses) {
    // One answer for each of the two clicks. Both cancel, so the second dialog still has no
    // earlier choice to start from.
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    ASSERT_EQ(dialogs.requests.size(), 2U);
    for (const auto& request : dialogs.requests) {
        EXPECT_EQ(request.nameFilters, QStringList{"Text Files (*.txt)"});
        EXPECT_TRUE(request.folder.isEmpty());
    }
}

// Text drawing may take a pixel beyond the caption's advance.
void ExpectAsWideAsItsCaption(const QLabel& label) {
    const int advance = label.fontMetrics().horizontalAdvance(label.text());
    EXPECT_GE(label.width(), advance);
    EXPECT_LE(label.width(), advance + 2);
}

TEST_F(CommandsOnQt, ALongPathWidensItsLabelOnOneLinePastTheWindowEdge) {
    auto& label = control<QLabel>("lblSource");
    const QRect before = label.geometry();
    // The file name alone has 124 characters, enough to run past the fixed width of the window.
    const QString longPath = path(std::string(120, 'x') + ".txt");
    dialogs.choose(longPath);
    click("cmdSource");
    EXPECT_EQ(label.x(), before.x());
    EXPECT_EQ(label.y(), before.y());
    EXPECT_EQ(label.height(), before.height());
    ExpectAsWideAsItsCaption(label);
    EXPECT_GT(label.geometry().right(), window.width());

    // A shorter path afterwards shows that the label also shrinks again and does not keep its
    // widest size.
    const QString shortPath = path("a.txt");
    dialogs.choose(shortPath);
    click("cmdSource");
    ExpectAsWideAsItsCaption(label);
}

}  // namespace
}  // namespace foldwright

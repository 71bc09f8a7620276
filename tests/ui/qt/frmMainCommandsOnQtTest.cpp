#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <string>
#include <utility>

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

TEST_F(CommandsOnQt, BothDialogsListTextFilesThenAllFilesStartingWhereThePlatformChooses) {
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    ASSERT_EQ(dialogs.requests.size(), 2U);
    for (const auto& request : dialogs.requests) {
        EXPECT_EQ(request.nameFilters, (QStringList{"Text Files (*.txt)", "All Files (*)"}));
        EXPECT_TRUE(request.folder.isEmpty());
    }
}

// Text drawing may take a pixel beyond the caption's advance.
void ExpectAsWideAsItsCaption(const QLabel& label) {
    const int advance = label.fontMetrics().horizontalAdvance(label.text());
    EXPECT_GE(label.width(), advance);
    EXPECT_LE(label.width(), advance + 2);
}

TEST_F(CommandsOnQt, ALongPathIsElidedToTheWindowEdgeOnOneLine) {
    auto& label = control<QLabel>("lblSource");
    const QRect before = label.geometry();
    const QString longPath = path(std::string(120, 'x') + ".txt");
    dialogs.choose(longPath);
    click("cmdSource");
    EXPECT_EQ(label.x(), before.x());
    EXPECT_EQ(label.y(), before.y());
    EXPECT_EQ(label.height(), before.height());
    ExpectAsWideAsItsCaption(label);
    EXPECT_TRUE(label.text().contains(QChar(0x2026))) << label.text().toStdString();
    // Up to the margin that the buttons keep on the left, 120 twips.
    EXPECT_LE(label.geometry().right(), window.width() - 8);
    EXPECT_GE(label.geometry().right(), window.width() - 8 - label.fontMetrics().maxWidth());
    EXPECT_EQ(label.toolTip(), longPath);

    const QString shortPath = path("a.txt");
    dialogs.choose(shortPath);
    click("cmdSource");
    EXPECT_EQ(label.text(), shortPath);
    ExpectAsWideAsItsCaption(label);
}

// Several URLs: the first that names a local file, not a folder, wins; a web address is none.
TEST_F(CommandsOnQt, ADropTakesTheFirstLocalFileOfItsUrls) {
    const QString file = QString::fromStdString(folder.write("in.txt", ""));
    const QList<QUrl> urls{QUrl("https://example.org/notes.txt"),
                           QUrl::fromLocalFile(QString::fromStdString(folder.file(""))),
                           QUrl::fromLocalFile(file)};
    for (const auto& [dropped, taken] :
         {std::pair{QList<QUrl>{urls[0]}, QString("(None)")}, std::pair{urls, file}}) {
        QMimeData data;
        data.setUrls(dropped);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), taken != "(None)");
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        EXPECT_EQ(control<QLabel>("lblSource").text(), taken);
    }
}

}  // namespace
}  // namespace foldwright

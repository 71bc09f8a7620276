/*
 * Checks how a path is shortened to a width in pixels. Results are compared with widths from the
 * same font metrics that the function receives, so the tests hold for whatever font the system
 * supplies.
 */
#include "ui/qt/ElidedPath.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace foldwright {
namespace {

const QChar Ellipsis(0x2026);

class ElidedPathTest : public ::testing::Test {
protected:
    int width(const QString& text) const { return metrics.horizontalAdvance(text); }

    // If Arial is not installed Qt substitutes another font, so no test states a text width as a
    // number.
    QFontMetrics metrics{QFont(QStringLiteral("Arial"), 10)};
    const int room = 300;
};

TEST_F(ElidedPathTest, APathThatFitsStaysAsItIs) {
    for (const QString& path : {QString("/home/me/notes.txt"), QString("(None)"), QString()}) {
        EXPECT_EQ(ui::ElidedPath(metrics, path, room), path);
    }
    // The limit is inclusive: a text exactly as wide as the room is left alone.
    const QString exactly = QString(40, QLatin1Char('x'));
    EXPECT_EQ(ui::ElidedPath(metrics, exactly, width(exactly)), exactly) << "fits to the pixel";
}

// The folder gives way, from its middle; the file name stays whole, however long, while it
// fits.
TEST_F(ElidedPathTest, ALongFolderIsElidedInItsMiddleAndTheNameKeptWhole) {
    const QString name = QStringLiteral("a rather long name of the source file.txt");
    const QString path = QStringLiteral("/home/me/") + QString(60, QLatin1Char('d')) +
                         QStringLiteral("/") + QString(60, QLatin1Char('e')) + QStringLiteral("/") +
                         name;
    const QString shown = ui::ElidedPath(metrics, path, room);
    EXPECT_TRUE(shown.endsWith(QLatin1Char('/') + name)) << shown.toStdString();
    // The first characters must survive, which an ellipsis at the very start would break.
    EXPECT_EQ(shown.left(2), path.left(2)) << shown.toStdString() << ": its beginning stays";
    EXPECT_TRUE(shown.contains(Ellipsis));
    EXPECT_LE(width(shown), room);
}

// Where not even the name fits, or there is no folder, the whole is elided in its middle.
TEST_F(ElidedPathTest, ANameTooLongForTheRoomIsElidedInItsMiddle) {
    // The first path has a folder but a name too wide by itself; the second has no folder at all.
    // Both must equal Qt's plain middle elision.
    for (const QString& path : {QStringLiteral("/home/") + QString(200, QLatin1Char('n')),
                                QString(200, QLatin1Char('n'))}) {
        const QString shown = ui::ElidedPath(metrics, path, room);
        EXPECT_EQ(shown, metrics.elidedText(path, Qt::ElideMiddle, room));
        EXPECT_TRUE(shown.contains(Ellipsis));
        EXPECT_LE(width(shown), room);
    }
}

}  // namespace
}  // namespace foldwright

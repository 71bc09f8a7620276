/*
 * Shortens a path in up to three attempts, each measured in the given font, eliding the file name
 * only as the last resort.
 */
#include "ui/qt/ElidedPath.h"

#include <QFontMetrics>

namespace foldwright::ui {

QString ElidedPath(const QFontMetrics& metrics, const QString& path, int room) {
    if (metrics.horizontalAdvance(path) <= room) {
        return path;
    }
    // Without a slash lastIndexOf gives -1, so nameStart is 0 and the folder is empty.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const QString folder = path.left(nameStart);
    const QString name = path.mid(nameStart);
    // With room 200 and a name 80 wide, the folder gets 120.
    const int folderRoom = room - metrics.horizontalAdvance(name);
    if (!folder.isEmpty() && folderRoom > metrics.horizontalAdvance(QStringLiteral("…/"))) {
        const QString shown = metrics.elidedText(folder, Qt::ElideMiddle, folderRoom) + name;
        // Kerning across the join may add a pixel.
        if (metrics.horizontalAdvance(shown) <= room) {
            return shown;
        }
    }
    return metrics.elidedText(path, Qt::ElideMiddle, room);
}

}  // namespace foldwright::ui

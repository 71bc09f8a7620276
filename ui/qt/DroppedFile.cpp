/*
 * Picks one path out of a drop, both when a drag enters the window and when it is dropped.
 */
#include "ui/qt/DroppedFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace foldwright::ui {

std::optional<QString> DroppedFile(const QMimeData& data) {
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        // isDir() is false for a missing path, so that passes too.
        if (!path.isEmpty() && !QFileInfo(path).isDir()) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace foldwright::ui

#pragma once

#include <QString>

class QFontMetrics;

namespace foldwright::ui {

// `path` as a path label shows it in `room` pixels: whole where it fits; else its folder
// elided in the middle ("/home/a-rather…/notes.txt") so that the file name stays whole; where
// not even "…/" and the name fit, the whole path elided in the middle.
QString ElidedPath(const QFontMetrics& metrics, const QString& path, int room);

}  // namespace foldwright::ui

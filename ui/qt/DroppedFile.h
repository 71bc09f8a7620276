#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace foldwright::ui {

// The file that a drop of `data` hands the window: the first of its URLs that names a local
// file and not a folder, or nothing.
std::optional<QString> DroppedFile(const QMimeData& data);

}  // namespace foldwright::ui

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/FileDialogKind.h"

class QWidget;

namespace foldwright::ui {

// What one file dialog is asked to show.
struct FileDialogRequest {
    FileDialogKind kind;
    QStringList nameFilters;  // Qt's name filters; empty lists every file
    QString folder;           // where the dialog starts; empty leaves it to the platform
    QString proposedName;     // the file name it proposes; may be empty
};

// Shows a file dialog modal over `owner` and returns the full path of the chosen file, or
// nothing when the user cancelled. The program uses the platform's dialogs; tests put a fake
// here where a dialog must not block.
using FileDialogRunner =
    std::function<std::optional<QString>(QWidget* owner, const FileDialogRequest& request)>;

}  // namespace foldwright::ui

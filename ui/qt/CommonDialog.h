#pragma once

#include <QObject>
#include <QString>

#include "ui/qt/FileDialogRequest.h"

class QWidget;

namespace foldwright::ui {

// The window's one file-dialog control. Both dialogs share its file name: each starts in the
// folder of the file chosen last through either of them and proposes that file's name.
class CommonDialog final : public QObject {
    Q_OBJECT

public:
    // `owner` is the window the dialogs stand over; it also owns this control.
    CommonDialog(QWidget* owner, FileDialogRunner runner);

    // File types the next dialog lists, as "description|pattern" pairs.
    QString Filter;

    // Show the open-file or the save-file dialog and return once it is closed: true when a file
    // was chosen, false when the dialog was cancelled, which leaves FileName as it was.
    [[nodiscard]] bool ShowOpen();
    [[nodiscard]] bool ShowSave();

    // The full path of the file chosen last; empty until one is.
    const QString& FileName() const { return fileName_; }
    // A file chosen otherwise than through a dialog (on the command line, by a drop) becomes
    // the one the dialogs propose.
    void SetFileName(const QString& path) { fileName_ = path; }

private:
    bool Show(FileDialogKind kind);

    QWidget* owner_;
    FileDialogRunner runner_;
    QString fileName_;
};

}  // namespace foldwright::ui

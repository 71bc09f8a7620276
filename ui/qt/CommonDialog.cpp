/*
 * Turns the filter and the path chosen last into a request and leaves showing the dialog to the
 * runner passed in at construction. Open and save differ only in the kind they pass on.
 */
#include "ui/qt/CommonDialog.h"

#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "ui/qt/NameFilters.h"

namespace foldwright::ui {

CommonDialog::CommonDialog(QWidget* owner, FileDialogRunner runner)
    : QObject(owner), owner_(owner), runner_(std::move(runner)) {}

bool CommonDialog::ShowOpen() {
    return Show(FileDialogKind::Open);
}

bool CommonDialog::ShowSave() {
    return Show(FileDialogKind::Save);
}

bool CommonDialog::Show(FileDialogKind kind) {
    FileDialogRequest request{kind, NameFiltersFromFilter(Filter), {}, {}};
    if (!fileName_.isEmpty()) {
        // "/home/notes/a.txt" gives the folder "/home/notes" and the name "a.txt"; before the
        // first choice both stay empty.
        const QFileInfo last(fileName_);
        request.folder = last.absolutePath();
        request.proposedName = last.fileName();
    }
    const std::optional<QString> chosen = runner_(owner_, request);
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}

}  // namespace foldwright::ui

#include "ui/qt/PlatformFileDialog.h"

#include "ui/qt/AnyLetterCase.h"

namespace foldwright::ui {

std::optional<QString> RunPlatformFileDialog(QWidget* owner, const FileDialogRequest& request,
                                             QFileDialog::Options options) {
    QFileDialog dialog(owner);
    // The patterns to match stand after the ones shown; Qt's own dialog shows the filter as it
    // was asked for only without them.
    dialog.setOptions(options | QFileDialog::HideNameFilterDetails);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool open = request.kind == FileDialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty()) {
        const QStringList nameFilters = AnyLetterCase(request.nameFilters);
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.first());  // the first type is the one listed
    }
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
    }
    if (!request.proposedName.isEmpty()) {
        dialog.selectFile(request.proposedName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.first();
}

}  // namespace foldwright::ui

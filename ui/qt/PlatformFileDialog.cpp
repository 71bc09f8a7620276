#include "ui/qt/PlatformFileDialog.h"

namespace foldwright::ui {

std::optional<QString> RunPlatformFileDialog(QWidget* owner, const FileDialogRequest& request,
                                             QFileDialog::Options options) {
    QFileDialog dialog(owner);
    dialog.setOptions(options);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool open = request.kind == FileDialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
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

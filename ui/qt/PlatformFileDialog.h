#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

#include "ui/qt/FileDialogRequest.h"

namespace foldwright::ui {

// Shows `request` on a QFileDialog, which is the desktop's own dialog wherever Qt has one (GTK,
// portal) and Qt's widget dialog elsewhere. The open dialog accepts only an existing file; the
// save dialog asks before an existing file is chosen and adds no extension. Both list files by
// the name filters whatever the letter case of the names, the first one selected. `options`
// lets tests ask for Qt's widget dialog, which they can drive.
std::optional<QString> RunPlatformFileDialog(QWidget* owner, const FileDialogRequest& request,
                                             QFileDialog::Options options = {});

}  // namespace foldwright::ui

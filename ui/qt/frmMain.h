#pragma once

#include <QSize>
#include <QWidget>

#include "conversion/MessageBoxService.h"
#include "ui/qt/FileDialogRequest.h"
#include "ui/qt/QtMessageBoxService.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace foldwright::ui {

class CommonDialog;

// The program's one window: choose a source and a destination file, set the line width,
// convert. The two path labels are the only record of the chosen files.
class frmMain final : public QWidget {
    Q_OBJECT

public:
    // The window on QMessageBox and the platform's file dialogs.
    frmMain();
    // The window on the given message boxes and file dialogs, which tests supply.
    frmMain(MessageBoxService& messages, FileDialogRunner fileDialog);

    // Centres the window on the primary screen. Runs once, before the window is first shown.
    void frmMain_Load();

private:
    frmMain(MessageBoxService* messages, FileDialogRunner fileDialog);

    void cmdSource_Click();
    void cmdSave_Click();
    void cmdConvert_Click();
    void cmdAbout_Click();
    // The steps that both file commands share: set the filter, show the dialog, and write the
    // chosen path into `label`; a cancelled or failed dialog leaves the label as it was.
    void ChooseFile(bool (CommonDialog::*showDialog)(), QLabel& label);

    QtMessageBoxService windowMessages_;
    MessageBoxService& messages_;

    QPushButton* cmdSource;
    QPushButton* cmdSave;
    QLabel* lblSource;
    QLabel* lblSave;
    QPushButton* cmdConvert;
    QLabel* Label2;
    QLineEdit* txtLW;
    QPushButton* cmdAbout;
    CommonDialog* CD;
};

}  // namespace foldwright::ui

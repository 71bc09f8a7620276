#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

#include "conversion/MessageBoxService.h"
#include "ui/Design.h"
#include "ui/WindowToolkit.h"
#include "ui/frmMainCommands.h"
#include "ui/qt/FileDialogRequest.h"
#include "ui/qt/QtMessageBoxService.h"

namespace foldwright::ui {

class CommonDialog;

// The program's one window: choose a source and a destination file, set the line width,
// convert. The two path labels are the only record of the chosen files.
class frmMain final : public QWidget, private WindowToolkit {
    Q_OBJECT

public:
    // The window on QMessageBox and the platform's file dialogs.
    frmMain();
    // The window on the given message boxes and file dialogs, which tests supply.
    frmMain(MessageBoxService& messages, FileDialogRunner fileDialog);

    // Centres the window on the primary screen. Runs once, before the window is first shown.
    void frmMain_Load();

    // Makes the file at the absolute `path` the source, as if chosen in the source dialog;
    // false while a dialog or message box stands open, which leaves everything as it was.
    bool TakeSource(const QString& path);

protected:
    // A local file dragged onto the window becomes the source.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    frmMain(MessageBoxService* messages, FileDialogRunner fileDialog);

    template <typename W>
    W& control(ControlId id) const;
    void connectButtons();
    void relateForScreenReaders();
    void describeByItsPath(const PathChoice& choice);

    bool ShowFileDialog(FileDialogKind kind, std::string_view filter) override;
    void SetChosenFile(const std::string& path) override;
    void SetCaptionToChosenFile(ControlId label) override;
    std::string PathCaption(ControlId label) const override;
    std::string Text(ControlId textBox) const override;
    MessageBoxService& WindowMessages() override { return windowMessages_; }
    void WhileBusy(MessageBoxService& messages,
                   const std::function<void(MessageBoxService&)>& work) override;

    QtMessageBoxService windowMessages_;
    std::vector<QWidget*> controls_;  // in the order of the design
    // The whole path of each path label, which may show it elided: what the commands read.
    std::map<ControlId, QString> paths_;
    CommonDialog* CD;
    frmMainCommands commands_;
};

}  // namespace foldwright::ui

#pragma once

#include <string>

#include "conversion/MessageBoxService.h"
#include "ui/Design.h"
#include "ui/FileDialogKind.h"
#include "ui/WindowToolkit.h"

namespace foldwright::ui {

// The Click handlers of the window's four buttons, on whichever toolkit draws it.
class frmMainCommands {
public:
    // The commands show their message boxes through `messages`, or through the toolkit's own
    // where that is nullptr.
    frmMainCommands(WindowToolkit& toolkit, MessageBoxService* messages);

    // The Click event of the control `id`; a control without one ignores it.
    void Click(ControlId id);

    // A file handed to the window, on its command line or dropped on it, becomes the source
    // exactly as if the source dialog had chosen it: its label, and the file the dialogs
    // propose next. Not while a command runs, which then holds a dialog or a message box open:
    // false, and nothing changes.
    bool TakeSource(const std::string& path);

private:
    void cmdSource_Click();
    void cmdSave_Click();
    void cmdConvert_Click();
    void cmdAbout_Click();
    // The window's side of "Convert file", under the busy cursor.
    void ConvertChosenFiles(MessageBoxService& busy);
    // The steps that both file commands share: set the filter, show the dialog, and write the
    // chosen path into `label`; a cancelled or failed dialog leaves the label as it was.
    void ChooseFile(FileDialogKind kind, ControlId label);

    MessageBoxService& messages();

    WindowToolkit& toolkit_;
    MessageBoxService* messages_;
    bool running_ = false;  // a Click handler has not yet returned
};

}  // namespace foldwright::ui

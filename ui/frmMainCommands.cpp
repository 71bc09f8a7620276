/*
 * Turns a button click into calls on the toolkit. The two file buttons show a dialog and, once a
 * file is chosen, have its path written into a label. The convert button later reads both paths
 * back from those label captions, so the labels themselves hold the choice between clicks and no
 * copy is kept here.
 */
#include "ui/frmMainCommands.h"

#include "conversion/RunConversion.h"
#include "ui/ApplicationText.h"

namespace foldwright::ui {

frmMainCommands::frmMainCommands(WindowToolkit& toolkit, MessageBoxService* messages)
    : toolkit_(toolkit), messages_(messages) {}

// Asked at each use, not kept: the toolkit's own service may not exist yet while the window
// that holds these commands is being built.
MessageBoxService& frmMainCommands::messages() {
    return messages_ != nullptr ? *messages_ : toolkit_.WindowMessages();
}

void frmMainCommands::Click(ControlId id) {
    switch (id) {
        case ControlId::cmdSource:
            cmdSource_Click();
            break;
        case ControlId::cmdSave:
            cmdSave_Click();
            break;
        case ControlId::cmdConvert:
            cmdConvert_Click();
            break;
        case ControlId::cmdAbout:
            cmdAbout_Click();
            break;
        default:
            break;
    }
}

void frmMainCommands::cmdSource_Click() {
    ChooseFile(FileDialogKind::Open, ControlId::lblSource);
}

void frmMainCommands::cmdSave_Click() {
    ChooseFile(FileDialogKind::Save, ControlId::lblSave);
}

void frmMainCommands::ChooseFile(FileDialogKind kind, ControlId label) {
    if (!toolkit_.ShowFileDialog(kind, TextFileFilter)) {
        return;
    }
    toolkit_.SetCaptionToChosenFile(label);
}

void frmMainCommands::cmdConvert_Click() {
    // The conversion reports through `busy` rather than messages(), because only the service
    // handed in by WhileBusy brings back the ordinary cursor while a box is open.
    toolkit_.WhileBusy(messages(), [this](MessageBoxService& busy) {
        // Both captions and the text are read when the work runs, so the conversion gets what the
        // window holds at that moment.
        RunConversion(toolkit_.PathCaption(ControlId::lblSource),
                      toolkit_.PathCaption(ControlId::lblSave), toolkit_.Text(ControlId::txtLW),
                      busy);
    });
}

void frmMainCommands::cmdAbout_Click() {
    messages().ShowMessage(AboutMessage(), ReportStyle);
}

}  // namespace foldwright::ui

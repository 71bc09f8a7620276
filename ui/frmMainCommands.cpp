#include "ui/frmMainCommands.h"

#include <string>

#include "conversion/RunConversion.h"
#include "ui/ApplicationText.h"
#include "ui/Confirmation.h"

namespace foldwright::ui {

frmMainCommands::frmMainCommands(WindowToolkit& toolkit, MessageBoxService* messages)
    : toolkit_(toolkit), messages_(messages) {}

// Asked at each use, not kept: the toolkit's own service may not exist yet while the window
// that holds these commands is being built.
MessageBoxService& frmMainCommands::messages() {
    return messages_ != nullptr ? *messages_ : toolkit_.WindowMessages();
}

namespace {

// Marks the command as running for as long as it runs, also when it ends by an exception.
class RunningCommand {
public:
    explicit RunningCommand(bool& running) : running_(running) { running_ = true; }
    ~RunningCommand() { running_ = false; }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

private:
    bool& running_;
};

}  // namespace

void frmMainCommands::Click(ControlId id) {
    const RunningCommand running(running_);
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

bool frmMainCommands::TakeSource(const std::string& path) {
    if (running_) {
        return false;
    }
    toolkit_.SetChosenFile(path);
    toolkit_.SetCaptionToChosenFile(ControlId::lblSource);
    return true;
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
    toolkit_.WhileBusy(messages(), [this](MessageBoxService& busy) { ConvertChosenFiles(busy); });
}

// In this order, each step ending the command when it fails: both labels show a file, the two
// paths differ, the width text holds a width and one below 20 is confirmed; then the core
// converts. The width text is not looked at before the paths have passed.
void frmMainCommands::ConvertChosenFiles(MessageBoxService& busy) {
    const std::string source = toolkit_.PathCaption(ControlId::lblSource);
    const std::string destination = toolkit_.PathCaption(ControlId::lblSave);
    if (source == NoFileMarker || destination == NoFileMarker) {
        busy.ShowMessage(std::string(NotSetMessage), ReportStyle);
        return;
    }
    ConversionRequest request{.source = source, .destination = destination};
    if (ConfirmRequest(request, toolkit_.Text(ControlId::txtLW), busy)) {
        RunConversion(request, {busy});
    }
}

void frmMainCommands::cmdAbout_Click() {
    messages().ShowMessage(AboutMessage(), ReportStyle);
}

}  // namespace foldwright::ui

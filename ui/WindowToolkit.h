#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "conversion/MessageBoxService.h"
#include "ui/Design.h"
#include "ui/FileDialogKind.h"

namespace foldwright::ui {

// What the commands of the window need from the toolkit that draws it: its file-dialog
// control, its message boxes, its captions and its cursor. Everything else the commands do is
// the same on every toolkit.
class WindowToolkit {
public:
    virtual ~WindowToolkit() = default;

    // Sets the filter of the window's file-dialog control `CD` ("description|pattern" pairs)
    // and shows its open-file or save-file dialog, modal; true once the user has chosen a
    // file, false when the dialog was cancelled or failed.
    virtual bool ShowFileDialog(FileDialogKind kind, std::string_view filter) = 0;
    // Makes `path` (UTF-8, absolute) the file chosen last through `CD`, as if a dialog had
    // returned it: the next dialog proposes it.
    virtual void SetChosenFile(const std::string& path) = 0;
    // Writes the full path of the file chosen last through `CD` into the caption of `label`.
    virtual void SetCaptionToChosenFile(ControlId label) = 0;
    // The caption of a path label as the path that the core opens.
    virtual std::string PathCaption(ControlId label) const = 0;
    // The text of a text box, in UTF-8.
    virtual std::string Text(ControlId textBox) const = 0;

    // The window's own message boxes.
    virtual MessageBoxService& WindowMessages() = 0;
    // Runs `work` under the busy cursor; the message boxes that `work` shows through the
    // service it is given stand under the ordinary cursor and pass on to `messages`.
    virtual void WhileBusy(MessageBoxService& messages,
                           const std::function<void(MessageBoxService&)>& work) = 0;
};

}  // namespace foldwright::ui

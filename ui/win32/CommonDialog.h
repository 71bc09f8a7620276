#pragma once

#include <windows.h>

#include <string>

#include "ui/win32/FileDialogRequest.h"

namespace foldwright::ui {

// The window's one file-dialog control `CD`. Both dialogs share its file name: each proposes
// the full path of the file chosen last through either of them. It sets no title, no start
// folder and no default extension.
class CommonDialog {
public:
    explicit CommonDialog(FileDialogRunner runner);

    // File types the next dialog lists, as "description|pattern" pairs.
    std::wstring Filter;

    // Show the open-file or the save-file dialog modal over `owner` and return once it is
    // closed: true when a file was chosen, false when the dialog was cancelled or failed, which
    // leaves FileName as it was.
    [[nodiscard]] bool ShowOpen(HWND owner);
    [[nodiscard]] bool ShowSave(HWND owner);

    // The full path of the file chosen last; empty until one is.
    const std::wstring& FileName() const { return fileName_; }
    // A file chosen otherwise than through a dialog (on the command line, by a drop) becomes
    // the one the dialogs propose.
    void SetFileName(const std::wstring& path) { fileName_ = path; }

private:
    bool Show(HWND owner, FileDialogKind kind);

    FileDialogRunner runner_;
    std::wstring fileName_;
};

// "description|pattern" pairs as the common dialogs take them: every part ended by a NUL and
// the list by a second one.
std::wstring DialogFilter(const std::wstring& filter);

}  // namespace foldwright::ui

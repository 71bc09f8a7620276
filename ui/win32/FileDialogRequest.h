#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/FileDialogKind.h"

namespace foldwright::ui {

// What one file dialog is asked to show.
struct FileDialogRequest {
    FileDialogKind kind;
    // The file types as the common dialogs take them: description and pattern, each ended by
    // a NUL, the list ended by a second NUL. Empty lists every file.
    std::wstring filter;
    std::wstring fileName;  // the file name it proposes, a full path or empty
};

// Shows a file dialog modal over `owner` and returns the full path of the chosen file, or
// nothing when the user cancelled or the dialog failed. The program uses the common dialogs;
// tests put a fake here where a dialog must not block.
using FileDialogRunner =
    std::function<std::optional<std::wstring>(HWND owner, const FileDialogRequest& request)>;

}  // namespace foldwright::ui

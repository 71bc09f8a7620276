#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/win32/FileDialogRequest.h"

namespace foldwright::ui {

// Shows `request` on GetOpenFileNameW or GetSaveFileNameW. The open dialog accepts only an
// existing file; the save dialog asks before an existing file is chosen and adds no extension;
// neither changes the program's current folder. The file-name buffer holds paths far longer
// than MAX_PATH.
std::optional<std::wstring> RunPlatformFileDialog(HWND owner, const FileDialogRequest& request);

}  // namespace foldwright::ui

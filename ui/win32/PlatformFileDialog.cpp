/*
 * Turns a file-dialog request into one modal call of the common dialogs and hands back the path
 * they wrote into a local buffer.
 */
#include "ui/win32/PlatformFileDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace foldwright::ui {

namespace {

// The longest path the wide API takes, and then some room.
constexpr std::size_t FileNameCapacity = 65536;

}  // namespace

std::optional<std::wstring> RunPlatformFileDialog(HWND owner, const FileDialogRequest& request) {
    std::vector<wchar_t> fileName(FileNameCapacity, L'\0');
    // At most 65535 characters are copied into the zero-filled buffer, so a NUL always ends the
    // proposed name; a longer one is cut.
    request.fileName.copy(fileName.data(), std::min(request.fileName.size(), FileNameCapacity - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = request.filter.empty() ? nullptr : request.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName.data();
    // Counted in characters, not bytes.
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    const bool open = request.kind == FileDialogKind::Open;
    dialog.Flags |= open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
    const BOOL chosen = open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    if (!chosen) {
        return std::nullopt;  // cancelled, or CommDlgExtendedError() tells why it failed
    }
    // Built from the pointer, so the string stops at the first NUL instead of taking all 65536
    // characters.
    return std::wstring(fileName.data());
}

}  // namespace foldwright::ui

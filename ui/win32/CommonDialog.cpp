/*
 * Runs the open and the save dialog through one supplied runner and keeps the last chosen path,
 * which goes into the next request as the proposed name.
 */
#include "ui/win32/CommonDialog.h"

#include <algorithm>
#include <utility>

namespace foldwright::ui {

CommonDialog::CommonDialog(FileDialogRunner runner) : runner_(std::move(runner)) {}

bool CommonDialog::ShowOpen(HWND owner) {
    return Show(owner, FileDialogKind::Open);
}

bool CommonDialog::ShowSave(HWND owner) {
    return Show(owner, FileDialogKind::Save);
}

bool CommonDialog::Show(HWND owner, FileDialogKind kind) {
    const std::optional<std::wstring> chosen =
        runner_(owner, FileDialogRequest{kind, DialogFilter(Filter), fileName_});
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}

std::wstring DialogFilter(const std::wstring& filter) {
    if (filter.empty()) {
        return {};
    }
    std::wstring parts = filter;
    std::replace(parts.begin(), parts.end(), L'|', L'\0');
    // Both NULs are appended by hand, as size() does not count the string's own terminator:
    // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL.
    parts += L'\0';
    parts += L'\0';
    return parts;
}

}  // namespace foldwright::ui

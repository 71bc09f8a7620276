/*
 * Picks one file out of a drop, passing over empty names and folders, and then releases the drop.
 */
#include "ui/win32/DroppedFile.h"

#include <shellapi.h>

namespace foldwright::ui {

namespace {

std::wstring NameAt(HDROP drop, UINT index) {
    // The queried length leaves out the NUL, so one character is added for it and the second
    // resize removes it.
    std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
    return name;
}

bool IsFolder(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A name whose attributes cannot be read does not count as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<std::wstring> DroppedFile(HDROP drop) {
    std::optional<std::wstring> file;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count && !file; ++index) {
        std::wstring name = NameAt(drop, index);
        if (!name.empty() && !IsFolder(name)) {
            file = std::move(name);
        }
    }
    DragFinish(drop);
    return file;
}

}  // namespace foldwright::ui

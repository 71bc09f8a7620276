#pragma once

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

namespace foldwright::ui {

// The file that a drop hands the window (WM_DROPFILES): the first of its names that is not a
// folder, or nothing. Releases the drop's memory either way.
std::optional<std::wstring> DroppedFile(HDROP drop);

}  // namespace foldwright::ui

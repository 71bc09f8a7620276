#pragma once

#include <windows.h>

namespace foldwright::ui {

// Icon group 1 of the program file: image 30001 (32 x 32) and image 30002 (16 x 16).
inline constexpr int ProgramIconId = 1;

enum class IconSize { Large, Small };

// The program icon at the system's size for caption bars (small) or task switching (large).
HICON ProgramIcon(HINSTANCE instance, IconSize size);

}  // namespace foldwright::ui

#pragma once

#include <windows.h>

#include "ui/win32/ScreenDensity.h"

namespace foldwright::ui {

// The full size of the primary screen in pixels, the task bar not subtracted.
SIZE PrimaryScreenSize();

// Places `window` in the middle of a screen of `screen` pixels: its outer size (frame and
// caption included) and the screen's, in twips at `density`, halves kept, then back to whole
// pixels as the design's rectangles are. A window larger than the screen gets a negative
// position, unclamped.
void CentreOnScreen(HWND window, SIZE screen, ScreenDensity density);

// Answers WM_GETMINMAXINFO: the window may be larger than the screen. Windows would otherwise
// shrink it to the screen when it is created, cutting off its bottom buttons, where the design
// keeps its size and lets it reach past the edge. The user cannot resize it either way.
LRESULT AllowLargerThanScreen(LPARAM minMaxInfo);

}  // namespace foldwright::ui

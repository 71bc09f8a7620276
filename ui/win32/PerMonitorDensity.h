#pragma once

#include <windows.h>

#include "ui/win32/ScreenDensity.h"

namespace foldwright::ui {

// The density of the monitor that `window` stands on, as Windows 10 (1607 and later) tells it
// to a program that is aware of each monitor's density; on older systems, which know one
// density for the whole screen, the screen's.
ScreenDensity WindowDensity(HWND window);

// The outer rectangle of a window of `style` whose client area is `client`, with the frame and
// caption that the window has at `pixelsPerInch`; on systems that draw frames at one density
// only, that density's.
RECT OuterRectAtDensity(RECT client, DWORD style, DWORD extendedStyle, int pixelsPerInch);

}  // namespace foldwright::ui

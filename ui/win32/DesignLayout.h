#pragma once

#include <windows.h>

#include <span>

#include "ui/Twips.h"
#include "ui/win32/ScreenDensity.h"

namespace foldwright::ui {

// A rectangle of the design in whole pixels at `density`.
RECT PixelsAtDensity(const TwipsRect& place, ScreenDensity density);

// The design's client area in whole pixels at `density`.
SIZE ClientSizeAtDensity(ScreenDensity density);

// Gives `window` the outer size whose client area is the design's at `density`, its frame and
// caption as they are drawn at that density.
void SizeWindowToDesign(HWND window, ScreenDensity density);

// Lays the controls of the design out at `density`: `controls` holds them in the design's
// order, each takes its place in pixels and `font`, which the caller made for that density and
// keeps; labels size themselves to their captions in it, and a text box's text stands on the
// baseline of the label in front of it. Run when the window is made and whenever it moves to a
// screen of another density.
void LayOutControls(std::span<const HWND> controls, ScreenDensity density, HFONT font);

}  // namespace foldwright::ui

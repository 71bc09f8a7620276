#pragma once

#include <windows.h>

#include "ui/win32/frmMain.h"

namespace foldwright::testing {

// Twips at `pixelsPerInch` as the nearest pixel, a half going down.
int PixelsAt(int twips, int pixelsPerInch);

// Holds the shown `window` against the design at `pixelsPerInch`: its client area, every
// control's place and font (labels as wide as their captions in it), and the width box's text
// on its label's baseline.
void ExpectLayoutAtDensity(const ui::frmMain& window, int pixelsPerInch);

// The width box's text stands on its label's baseline: given the label's first letter, the
// same character in the same font, its foot falls on the same row of pixels as the label's.
// The strip between the box's top border and its text shows the box's background.
void ExpectBoxTextOnLabelBaseline(const ui::frmMain& window);

}  // namespace foldwright::testing

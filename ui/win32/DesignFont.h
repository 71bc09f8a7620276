#pragma once

#include <windows.h>

namespace foldwright::ui {

// The design's font at `pixelsPerInch` down: its character height is its size in points at
// that density, rounded to the nearest pixel. The caller deletes it.
HFONT CreateDesignFont(int pixelsPerInch);

// The LOGFONTW that CreateDesignFont asks the system for.
LOGFONTW DesignFontRequest(int pixelsPerInch);

}  // namespace foldwright::ui

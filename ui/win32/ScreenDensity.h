#pragma once

namespace foldwright::ui {

// The screen's logical density, in pixels per inch across and down.
struct ScreenDensity {
    int pixelsPerInchX;
    int pixelsPerInchY;
};

// As the screen's device context tells it (96 unless the user chose a larger text size); a
// DPI-aware program gets the real figure.
ScreenDensity CurrentScreenDensity();

}  // namespace foldwright::ui

#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace foldwright::testing {

// A window's client area as it stands on the screen: one 0xRRGGBB value for each pixel, row
// by row from the top.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Repaints `window` and its controls and reads its client area back from the screen.
ClientPixels CaptureClient(HWND window);

// The first row below the lowest dark pixel of the first character drawn inside `area` (in
// the client coordinates of the captured window), counted from the left: the row that a
// character without a descender stands on. -1 where nothing dark is drawn.
int FirstCharacterBaseline(const ClientPixels& shot, RECT area);

// The rectangle of `control` in the client coordinates of its window.
RECT PlaceInWindow(HWND control);

}  // namespace foldwright::testing

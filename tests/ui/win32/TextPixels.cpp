/*
 * Reads a painted window back as pixels and finds where text stands in it. CaptureClient repaints
 * the window and copies its client area into a ClientPixels; FirstCharacterBaseline works on that
 * copy alone. PlaceInWindow gives a control's rectangle in its parent's client coordinates, which
 * fit the copy when the parent is the captured window.
 */
#include "tests/ui/win32/TextPixels.h"

#include <algorithm>

namespace foldwright::testing {

namespace {

// Dark means a channel average below 128: 0x7F7F7F sums to 381 and is dark, 0x808080 sums to 384
// and is not.
bool IsDark(std::uint32_t pixel) {
    const unsigned sum = (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
    return sum < 3 * 128;
}

bool ColumnHasDark(const ClientPixels& shot, int x, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        if (IsDark(shot.at(x, y))) {
            return true;
        }
    }
    return false;
}

// Keeps the scans inside the pixels, as `at` checks no bounds. Without an overlap the result is
// empty and the baseline comes out as -1.
RECT Clipped(RECT area, const ClientPixels& shot) {
    const RECT all{0, 0, shot.width, shot.height};
    RECT inside{};
    IntersectRect(&inside, &area, &all);
    return inside;
}

}  // namespace

ClientPixels CaptureClient(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    GdiFlush();
    RECT client{};
    GetClientRect(window, &client);
    ClientPixels shot;
    shot.width = client.right;
    shot.height = client.bottom;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = shot.width;
    format.bmiHeader.biHeight = -shot.height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, 0, 0, SRCCOPY);
    // GDI may still hold the copy in its batch, and the next lines read the bitmap's memory
    // directly.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    shot.pixels.assign(first, first + static_cast<std::ptrdiff_t>(shot.width) * shot.height);
    // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to leave plain
    // 0xRRGGBB.
    for (std::uint32_t& pixel : shot.pixels) {
        pixel &= 0xFFFFFF;
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return shot;
}

int FirstCharacterBaseline(const ClientPixels& shot, RECT area) {
    area = Clipped(area, shot);
    int x = area.left;
    while (x < area.right && !ColumnHasDark(shot, x, area)) {
        ++x;
    }
    int lowest = -1;
    // The first column without a dark pixel ends the character, so touching letters count as one.
    for (; x < area.right && ColumnHasDark(shot, x, area); ++x) {
        for (int y = area.top; y < area.bottom; ++y) {
            if (IsDark(shot.at(x, y))) {
                lowest = std::max(lowest, y);
            }
        }
    }
    return lowest < 0 ? -1 : lowest + 1;
}

RECT PlaceInWindow(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

}  // namespace foldwright::testing

/*
 * Centres a window by way of twips, each axis at its own density, and lifts the size limit that
 * Windows puts on it.
 */
#include "ui/win32/WindowPlacement.h"

#include <climits>

#include "ui/Centring.h"
#include "ui/Twips.h"

namespace foldwright::ui {

SIZE PrimaryScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void CentreOnScreen(HWND window, SIZE screen, ScreenDensity density) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const int x = density.pixelsPerInchX;
    const int y = density.pixelsPerInchY;
    // At 96 pixels per inch a pixel is 15 twips, so a screen 1920 pixels wide counts as 28800.
    const TwipsPosition place = CentredPosition(
        {PixelsToTwips(screen.cx, x), PixelsToTwips(screen.cy, y)},
        {PixelsToTwips(outer.right - outer.left, x), PixelsToTwips(outer.bottom - outer.top, y)});
    SetWindowPos(window, nullptr, TwipsToPixels(place.left, x), TwipsToPixels(place.top, y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AllowLargerThanScreen(LPARAM minMaxInfo) {
    auto& limits = *reinterpret_cast<MINMAXINFO*>(minMaxInfo);
    // Only the largest tracking size changes; the other limits stay as Windows filled them in.
    limits.ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
    return 0;
}

}  // namespace foldwright::ui

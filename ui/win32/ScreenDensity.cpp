/*
 * Reads both densities from the device context of the whole screen and releases it before
 * returning them.
 */
#include "ui/win32/ScreenDensity.h"

#include <windows.h>

namespace foldwright::ui {

ScreenDensity CurrentScreenDensity() {
    HDC screen = GetDC(nullptr);
    const ScreenDensity density{GetDeviceCaps(screen, LOGPIXELSX),
                                GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return density;
}

}  // namespace foldwright::ui

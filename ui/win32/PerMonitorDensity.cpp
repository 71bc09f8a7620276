#include "ui/win32/PerMonitorDensity.h"

namespace foldwright::ui {

namespace {

// The functions of the system's user32.dll that came with the densities of each monitor, looked
// up as the program runs: imported, they would keep it from starting on Windows 7 and 8.
template <typename Function>
Function PerMonitorFunction(const char* name) {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user == nullptr) {
        return nullptr;
    }
    // void (*)() is the type that converts to any other function's without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

ScreenDensity WindowDensity(HWND window) {
    static const auto getDpiForWindow =
        PerMonitorFunction<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const auto dpi = static_cast<int>(getDpiForWindow(window));
        if (dpi > 0) {
            return {dpi, dpi};
        }
    }
    return CurrentScreenDensity();
}

RECT OuterRectAtDensity(RECT client, DWORD style, DWORD extendedStyle, int pixelsPerInch) {
    static const auto adjustForDpi =
        PerMonitorFunction<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT outer = client;
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&outer, style, FALSE, extendedStyle, static_cast<UINT>(pixelsPerInch))) {
        outer = client;
        AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    }
    return outer;
}

}  // namespace foldwright::ui

// The window told by Windows that it now stands on a screen of another density, as when it is
// dragged to another monitor or the user changes the scale: it takes the place that Windows
// suggests and the design at the new density, fonts included. Wine has one density for all
// monitors, so the test sends the message itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/ui/win32/LayoutAtDensity.h"
#include "tests/ui/win32/TextPixels.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/win32/ScreenDensity.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

// Where Windows would put the window at `pixelsPerInch`: the design's client area there in a
// frame as thick as the window's now, at (`corner`, `corner`) on the screen.
RECT SuggestedPlace(HWND window, int pixelsPerInch, int corner) {
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    const int frameWidth = outer.right - outer.left - client.right;
    const int frameHeight = outer.bottom - outer.top - client.bottom;
    return {corner, corner, corner + testing::PixelsAt(6495, pixelsPerInch) + frameWidth,
            corner + testing::PixelsAt(2280, pixelsPerInch) + frameHeight};
}

TEST_F(WindowFixture, OnAScreenOfAnotherDensityTakesTheSuggestedPlaceAndTheDesignThere) {
    show();
    const int start = ui::CurrentScreenDensity().pixelsPerInchY;
    int corner = 8;
    for (const int pixelsPerInch : {144, 192, 96, 120, start}) {
        SCOPED_TRACE(::testing::Message() << "at " << pixelsPerInch << " dpi");
        const RECT suggested = SuggestedPlace(window.handle(), pixelsPerInch, corner);
        corner += 16;
        EXPECT_EQ(
            SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(pixelsPerInch, pixelsPerInch),
                         reinterpret_cast<LPARAM>(&suggested)),
            0);
        RECT outer{};
        GetWindowRect(window.handle(), &outer);
        EXPECT_TRUE(EqualRect(&outer, &suggested));
        testing::ExpectLayoutAtDensity(window, pixelsPerInch);
    }
}

std::string OwnManifest() {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) {
        return {};
    }
    const auto* data = static_cast<const char*>(LockResource(LoadResource(self, found)));
    return {data, SizeofResource(self, found)};
}

// Windows 10 and 11 ask a program that the manifest declares aware of each monitor's density
// to lay itself out again, instead of stretching its picture; Windows 7 to 8.1 read the older
// setting, for one density. Wine reads the newer one, and knows no second version of it.
TEST(DensityAwareness, TheManifestMakesTheProgramAwareOfEachMonitorsDensity) {
    using Context = HANDLE;
    HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto getContext = reinterpret_cast<Context(WINAPI*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<int(WINAPI*)(Context)>(
        reinterpret_cast<void (*)()>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_NE(getContext, nullptr);
    ASSERT_NE(awareness, nullptr);
    constexpr int PerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awareness(getContext()), PerMonitorAware);

    const std::string manifest = OwnManifest();
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
}

}  // namespace
}  // namespace foldwright

// The window at the screen density that its prefix was switched to (FOLDWRIGHT_WINE_DPI): no
// control overlaps another or reaches past the client area, the font keeps to the design, and
// every control stands where the design puts it, the width box's text on its label's baseline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/ui/win32/LayoutAtDensity.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/Design.h"
#include "ui/win32/ScreenDensity.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

// Converts both corners from screen to parent client coordinates, so the result can be compared
// directly with GetClientRect and with sibling controls.
RECT PlaceInWindow(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // The RECT is passed as two points, its top left and bottom right. A count of 1 would leave
    // right and bottom in screen coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Gives failure messages a type from this namespace to print, since RECT itself is a global
// Windows type. It holds only a reference, so the rectangle must outlive the output expression.
struct Shown {
    const RECT& place;
};

std::ostream& operator<<(std::ostream& out, Shown shown) {
    const RECT& r = shown.place;
    return out << "(" << r.left << ", " << r.top << ") to (" << r.right << ", " << r.bottom << ")";
}

// An unset variable means 96. Text that is no number becomes 0 through atoi, which the density
// test then reports as a mismatch.
int AskedDensity() {
    const char* asked = std::getenv("FOLDWRIGHT_WINE_DPI");
    return asked != nullptr ? std::atoi(asked) : 96;
}

TEST_F(WindowFixture, RunsAtTheDensityItsPrefixWasSwitchedTo) {
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    EXPECT_EQ(density.pixelsPerInchX, AskedDensity());
    EXPECT_EQ(density.pixelsPerInchY, AskedDensity());
}

TEST_F(WindowFixture, NoControlOverlapsAnotherOrLeavesTheClientArea) {
    show();
    RECT client{};
    GetClientRect(window.handle(), &client);
    for (std::size_t i = 0; i < std::size(ui::Controls); ++i) {
        const std::string name(ui::Controls[i].name);
        const RECT place = PlaceInWindow(control(name.c_str()));
        RECT inside{};
        // The intersection equals the control's own rectangle only when no edge reaches past the
        // client area.
        IntersectRect(&inside, &place, &client);
        EXPECT_TRUE(EqualRect(&inside, &place)) << name << " at " << Shown{place};
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (std::size_t j = i + 1; j < std::size(ui::Controls); ++j) {
            const std::string other(ui::Controls[j].name);
            const RECT otherPlace = PlaceInWindow(control(other.c_str()));
            RECT common{};
            // Right and bottom edges are exclusive, so controls that merely touch do not count as
            // overlapping.
            EXPECT_FALSE(IntersectRect(&common, &place, &otherPlace))
                << name << " at " << Shown{place} << " overlaps " << other << " at "
                << Shown{otherPlace};
        }
    }
}

// The design's 9.75 points in whole pixels, never more: 13 at 96 dpi, 16 at 120, 19 (of 19.5)
// at 144, 26 at 192.
TEST_F(WindowFixture, FontHeightIsTheDesignsPointsRoundedHalfDown) {
    // Height is 9.75 * dpi / 72, scaled by 100 to stay in integers. Adding 3599, one less than
    // half of 7200, sends an exact half down: at 144, 140400 + 3599 = 143999 gives 19, where 3600
    // would give 20.
    const int expected = (975 * AskedDensity() + 3599) / 7200;
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control("Label2"), WM_GETFONT, 0, 0));
    ASSERT_NE(GetObjectW(handle, sizeof font, &font), 0);
    // A negative lfHeight asks for the character height without internal leading, so the sign is
    // part of the check.
    EXPECT_EQ(font.lfHeight, -expected);
}

TEST_F(WindowFixture, StandsAsTheDesignAtThePrefixsDensityWithTheBoxTextOnItsLabelsBaseline) {
    show();
    testing::ExpectLayoutAtDensity(window, AskedDensity());
}

}  // namespace
}  // namespace foldwright

// The window on a screen smaller than itself (the prefix's desktop set to 400 x 140): it keeps
// its designed size and reaches past the screen's edge.
#include <gtest/gtest.h>

#include "tests/ui/win32/WindowFixture.h"
#include "ui/Design.h"
#include "ui/win32/ScreenDensity.h"
#include "ui/win32/WindowPlacement.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

TEST_F(WindowFixture, SmallScreenKeepsTheDesignedClientAreaAndReachesPastTheEdge) {
    show();
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    RECT client{};
    GetClientRect(window.handle(), &client);
    RECT outer{};
    GetWindowRect(window.handle(), &outer);
    const SIZE screen = ui::PrimaryScreenSize();
    ASSERT_LT(screen.cy, outer.bottom - outer.top) << "the screen is not smaller than the window";
    EXPECT_EQ(client.right, ui::TwipsToPixels(ui::ClientArea.width, density.pixelsPerInchX));
    EXPECT_EQ(client.bottom, ui::TwipsToPixels(ui::ClientArea.height, density.pixelsPerInchY));
    EXPECT_LT(outer.left, 0);
    EXPECT_LT(outer.top, 0);
}

}  // namespace
}  // namespace foldwright

// The window on a screen of the density that the run asks for (FOLDWRIGHT_QT_DPI): Qt scales a
// 120, 144 or 192 dpi screen by 1.25, 1.5 or 2 (QT_SCALE_FACTOR here, as the X server's Xft.dpi
// would), and no control may then overlap another or reach past the client area.
#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <cstdlib>
#include <iterator>
#include <string>

#include "tests/ui/qt/WindowFixture.h"
#include "ui/Design.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

double AskedScale() {
    const char* asked = std::getenv("FOLDWRIGHT_QT_DPI");
    return (asked != nullptr ? std::atoi(asked) : 96) / 96.0;
}

std::string Shown(const QRect& r) {
    return QString("(%1, %2) to (%3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right() + 1)
        .arg(r.bottom() + 1)
        .toStdString();
}

TEST_F(WindowFixture, RunsAtTheScaleOfTheAskedDensity) {
    showActive();
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), AskedScale());
}

TEST_F(WindowFixture, NoControlOverlapsAnotherOrLeavesTheClientArea) {
    showActive();
    const QRect client = window.rect();
    for (std::size_t i = 0; i < std::size(ui::Controls); ++i) {
        const std::string name(ui::Controls[i].name);
        const QRect place = control(name.c_str()).geometry();
        EXPECT_TRUE(client.contains(place)) << name << " at " << Shown(place);
        for (std::size_t j = i + 1; j < std::size(ui::Controls); ++j) {
            const std::string other(ui::Controls[j].name);
            const QRect otherPlace = control(other.c_str()).geometry();
            EXPECT_FALSE(place.intersects(otherPlace))
                << name << " at " << Shown(place) << " overlaps " << other << " at "
                << Shown(otherPlace);
        }
    }
}

}  // namespace
}  // namespace foldwright

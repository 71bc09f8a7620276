#include "ui/Twips.h"

#include <gtest/gtest.h>

namespace foldwright::ui {
namespace {

struct DensityCase {
    double twips;
    int pixelsPerInch;
    int pixels;
};

// At 120 and 144 dots per inch a twip is 1/12 and 1/10 of a pixel: the design grows with the
// screen's density, and halves still go down.
TEST(TwipsAtOtherDensities, GiveTheNearestPixelWithHalvesGoingDown) {
    const DensityCase cases[] = {
        {6495, 96, 433},  {2280, 96, 152}, {6495, 120, 541},   {2280, 120, 190}, {6495, 144, 649},
        {2280, 144, 228}, {6, 120, 0},     {18, 120, 1},       {-6, 120, -1},    {5, 144, 0},
        {15, 144, 1},     {-5, 144, -1},   {4417.5, 120, 368}, {1695, 144, 169},
    };
    for (const DensityCase& c : cases) {
        EXPECT_EQ(TwipsToPixels(c.twips, c.pixelsPerInch), c.pixels)
            << c.twips << " twips at " << c.pixelsPerInch << " dpi";
    }
}

TEST(TwipsAtOtherDensities, PixelsConvertBackAtTheirDensity) {
    EXPECT_DOUBLE_EQ(PixelsToTwips(541, 120), 6492);
    EXPECT_DOUBLE_EQ(PixelsToTwips(650, 144), 6500);
    EXPECT_DOUBLE_EQ(PixelsToTwips(-3, 96), -45);
}

}  // namespace
}  // namespace foldwright::ui

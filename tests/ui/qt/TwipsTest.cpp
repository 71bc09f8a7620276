/*
 * Checks the conversion between twips and pixels at 15 twips to the pixel, in both directions and
 * for a whole rectangle.
 */
#include "ui/qt/Twips.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace foldwright::ui {
namespace {

struct TwipsCase {
    double twips;
    int pixels;
};

void PrintTo(const TwipsCase& c, std::ostream* os) {
    *os << c.twips << " twips";
}

// "minus_7_5_twips_give_minus_1"
std::string CaseName(const ::testing::TestParamInfo<TwipsCase>& instance) {
    // std::to_string writes six decimals, so 7.5 begins as "7.500000" and is cut to "7.5", while
    // 15 becomes "15." and then "15". GoogleTest accepts only letters, digits and underscores in
    // case names, so the sign and the point are replaced below.
    std::string name = std::to_string(instance.param.twips);
    name.erase(name.find_last_not_of('0') + 1);
    if (name.back() == '.') {
        name.pop_back();
    }
    name += "_twips_give_" + std::to_string(instance.param.pixels);
    name = std::regex_replace(name, std::regex("-"), "minus_");
    return std::regex_replace(name, std::regex("\\."), "_");
}

class TwipsToPixelsCases : public ::testing::TestWithParam<TwipsCase> {};

// Down means towards minus infinity, not towards zero: 22.5 twips are 1.5 pixels and give 1, while
// -22.5 twips are -1.5 pixels and give -2. Off the halves the nearest pixel wins, so 7 gives 0 and
// 8 gives 1.
TEST_P(TwipsToPixelsCases, GiveTheNearestPixelWithHalvesGoingDown) {
    EXPECT_EQ(TwipsToPixels(GetParam().twips), GetParam().pixels) << GetParam().twips;
}

INSTANTIATE_TEST_SUITE_P(Lengths, TwipsToPixelsCases,
                         ::testing::Values(TwipsCase{0, 0}, TwipsCase{15, 1}, TwipsCase{120, 8},
                                           TwipsCase{1695, 113}, TwipsCase{6495, 433},
                                           TwipsCase{2280, 152}, TwipsCase{7, 0}, TwipsCase{8, 1},
                                           TwipsCase{7.5, 0}, TwipsCase{22.5, 1},
                                           TwipsCase{4417.5, 294}, TwipsCase{-7, 0},
                                           TwipsCase{-7.5, -1}, TwipsCase{-22.5, -2},
                                           TwipsCase{-120, -8}),
                         CaseName);

TEST(Twips, PixelsConvertBackToFifteenTwipsEach) {
    EXPECT_EQ(PixelsToTwips(0), 0);
    EXPECT_EQ(PixelsToTwips(433), 6495);
    EXPECT_EQ(PixelsToTwips(-3), -45);
}

TEST(Twips, ADesignRectangleConvertsEachOfItsFourValues) {
    EXPECT_EQ(TwipsToPixels(TwipsRect{4200, 1140, 315, 360}), QRect(280, 76, 21, 24));
}

}  // namespace
}  // namespace foldwright::ui

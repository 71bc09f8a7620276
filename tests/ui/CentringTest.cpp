/*
 * Checks the position computed for a window against a table of screen and window sizes, one named
 * test per row. The expected place is half of each difference, kept as a fraction: 15360 - 6525 is
 * 8835, so left is 4417.5. A window larger than the screen gets a negative place, not zero: 4800 -
 * 6600 gives -900.
 */
#include "ui/Centring.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/NamedCase.h"

namespace foldwright::ui {
namespace {

struct CentringCase {
    const char* name;
    TwipsSize screen;
    TwipsSize window;
    TwipsPosition expected;
};

// Lets GoogleTest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CentringCase& c, std::ostream* os) {
    *os << c.name;
}

class CentringCases : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentringCases, PlaceTheWindowInTheMiddleOfTheScreen) {
    const CentringCase& c = GetParam();
    const TwipsPosition place = CentredPosition(c.screen, c.window);
    EXPECT_DOUBLE_EQ(place.left, c.expected.left);
    EXPECT_DOUBLE_EQ(place.top, c.expected.top);
}

// 1024 x 768 pixels are 15360 x 11520 twips; the window's frame adds to its 6495 x 2280.
INSTANTIATE_TEST_SUITE_P(
    ScreensAndWindows, CentringCases,
    ::testing::Values(
        CentringCase{"even_differences", {15360, 11520}, {6600, 2520}, {4380, 4500}},
        CentringCase{
            "odd_width_difference_gives_half_a_twip", {15360, 11520}, {6525, 2520}, {4417.5, 4500}},
        CentringCase{"odd_height_difference_gives_half_a_twip",
                     {15360, 11520},
                     {6600, 2595},
                     {4380, 4462.5}},
        CentringCase{"window_as_large_as_the_screen", {6600, 2520}, {6600, 2520}, {0, 0}},
        CentringCase{"screen_narrower_than_the_window", {4800, 11520}, {6600, 2520}, {-900, 4500}},
        CentringCase{"screen_smaller_both_ways_with_odd_differences",
                     {4815, 1995},
                     {6600, 2520},
                     {-892.5, -262.5}}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright::ui

/*
 * Checks ParseWidthText, which turns the text of the width box into either a Width or a
 * WidthTextError. Three parameterised suites split the inputs by outcome: accepted, not a number,
 * and out of range. An accepted text yields both the exact number and the rounded line width, and
 * the two are checked separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ui/WidthText.h"

namespace foldwright::ui {
namespace {

struct AcceptedCase {
    std::string text;
    double value;
    int lineWidth;
};

// The quotes keep leading and trailing blanks visible in a failure message.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WidthTextAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(WidthTextAccepted, GivesTheNumberAndItsRoundedWidth) {
    const auto parsed = ParseWidthText(GetParam().text);
    // Stops the test here on the wrong alternative, since std::get would throw.
    ASSERT_TRUE(std::holds_alternative<Width>(parsed));
    const Width width = std::get<Width>(parsed);
    EXPECT_DOUBLE_EQ(width.value, GetParam().value);
    EXPECT_EQ(width.lineWidth, GetParam().lineWidth);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 32766.5 gives 32766. The last text
// is too small for a double and must count as 0, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Numbers, WidthTextAccepted,
    ::testing::Values(
        AcceptedCase{"70", 70, 70}, AcceptedCase{"20", 20, 20}, AcceptedCase{"0", 0, 0},
        AcceptedCase{"-9", -9, -9}, AcceptedCase{"+5", 5, 5}, AcceptedCase{"5.", 5, 5},
        AcceptedCase{".5", 0.5, 0}, AcceptedCase{"2.5", 2.5, 2}, AcceptedCase{"3.5", 3.5, 4},
        AcceptedCase{"19.5", 19.5, 20}, AcceptedCase{"-2.5", -2.5, -2},
        AcceptedCase{"2.51", 2.51, 3}, AcceptedCase{"-0", 0, 0}, AcceptedCase{"007", 7, 7},
        AcceptedCase{" 70", 70, 70}, AcceptedCase{"70  ", 70, 70},
        AcceptedCase{"32767", 32767, 32767}, AcceptedCase{"-32768", -32768, -32768},
        AcceptedCase{"32767.4", 32767.4, 32767}, AcceptedCase{"32766.5", 32766.5, 32766},
        AcceptedCase{"0." + std::string(400, '0') + "1", 0, 0}));

class WidthTextNotANumber : public ::testing::TestWithParam<std::string> {};

TEST_P(WidthTextNotANumber, IsRefusedAsNotANumber) {
    const auto parsed = ParseWidthText(GetParam());
    ASSERT_TRUE(std::holds_alternative<WidthTextError>(parsed));
    EXPECT_EQ(std::get<WidthTextError>(parsed), WidthTextError::NotANumber);
}

// Blanks around a number are accepted, but a tab or a blank between digits is not. Exponents,
// hexadecimal, commas, doubled signs and digits of another script are refused too.
INSTANTIATE_TEST_SUITE_P(Texts, WidthTextNotANumber,
                         ::testing::Values("", " ", "ab", "-", "+", ".", "-.", "1.2.3", "7 0",
                                           "1e3", "0x10", "5,5", "1,000", "--5", "+-5", "\t5",
                                           "5\t", "inf", "nan", "٧٠"));

class WidthTextOutOfRange : public ::testing::TestWithParam<std::string> {};

TEST_P(WidthTextOutOfRange, IsRefusedAsOutOfRange) {
    const auto parsed = ParseWidthText(GetParam());
    ASSERT_TRUE(std::holds_alternative<WidthTextError>(parsed));
    EXPECT_EQ(std::get<WidthTextError>(parsed), WidthTextError::OutOfRange);
}

// The range applies after rounding: 32767.4 becomes 32767 and is accepted, while 32767.5 becomes
// 32768 and is refused. A number too large for a double is still out of range, not "not a number".
INSTANTIATE_TEST_SUITE_P(Texts, WidthTextOutOfRange,
                         ::testing::Values("32768", "-32769", "32767.5", "-32768.6", "99999",
                                           "1" + std::string(400, '0')));

}  // namespace
}  // namespace foldwright::ui

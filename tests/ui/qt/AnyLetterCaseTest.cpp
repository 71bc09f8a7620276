/*
 * Checks how file dialog filters are rewritten so that their patterns match names in upper, lower
 * or mixed case. AnyLetterCase keeps the whole filter as the visible description and appends a
 * second pair of parentheses with the patterns to match. AnyLetterCasePattern does the work for a
 * single pattern and is tested directly for the characters it must leave alone.
 */
#include "ui/qt/AnyLetterCase.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCase.h"

namespace foldwright::ui {
namespace {

struct LetterCaseCase {
    const char* name;
    QStringList nameFilters;
    QStringList expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure.
void PrintTo(const LetterCaseCase& c, std::ostream* os) {
    *os << c.name;
}

class LetterCaseCases : public ::testing::TestWithParam<LetterCaseCase> {};

TEST_P(LetterCaseCases, MatchEveryLetterCaseAndShowWhatTheyShowed) {
    EXPECT_EQ(AnyLetterCase(GetParam().nameFilters), GetParam().expected);
}

// In the appended parentheses the original patterns come first, then their bracketed forms. A
// pattern such as "*" or "*.*" has no letters, so both forms are equal and it is listed once.
INSTANTIATE_TEST_SUITE_P(
    NameFilters, LetterCaseCases,
    ::testing::Values(
        LetterCaseCase{"the_window_filter",
                       {"Text Files (*.txt)"},
                       {"Text Files (*.txt) (*.txt *.[tT][xX][tT])"}},
        LetterCaseCase{"several_patterns_each_in_both_forms",
                       {"Text and logs (*.txt *.log)"},
                       {"Text and logs (*.txt *.log) (*.txt *.log *.[tT][xX][tT] *.[lL][oO][gG])"}},
        LetterCaseCase{"a_pattern_without_letters_once", {"All (*)"}, {"All (*) (*)"}},
        LetterCaseCase{
            "patterns_without_a_description", {"*.txt"}, {"*.txt (*.txt *.[tT][xX][tT])"}},
        LetterCaseCase{"several_filters_keep_their_order",
                       {"Text Files (*.txt)", "All Files (*.*)"},
                       {"Text Files (*.txt) (*.txt *.[tT][xX][tT])", "All Files (*.*) (*.*)"}},
        LetterCaseCase{"no_filters", {}, {}}),
    testing::NamedCase());

TEST(AnyLetterCasePattern, LeavesBracketsDigitsAndOtherLettersAsTheyAre) {
    EXPECT_EQ(AnyLetterCasePattern("*.[ch]"), "*.[ch]");
    // The letters outside the brackets become pairs, a to [aA] and d to [dD], while [bc] is copied
    // whole: expanding inside it would nest brackets and break the pattern.
    EXPECT_EQ(AnyLetterCasePattern("a[bc]d?9"), "[aA][bc][dD]?9");
    EXPECT_EQ(AnyLetterCasePattern("*.mp3"), "*.[mM][pP]3");
    // "é" has an upper case form but is not an ASCII letter, so it is left as it is.
    EXPECT_EQ(AnyLetterCasePattern(QString::fromUtf8("é*")), QString::fromUtf8("é*"));
}

}  // namespace
}  // namespace foldwright::ui

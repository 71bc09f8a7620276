/*
 * Feeds strings of the form "description|pattern|description|pattern" to NameFiltersFromFilter and
 * compares the whole list that comes back, order and count included. One test body serves every
 * row of the table at the end, so a new rule needs only a new row.
 */
#include "ui/qt/NameFilters.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/NamedCase.h"

namespace foldwright::ui {
namespace {

struct FilterCase {
    const char* name;
    QString filter;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class NameFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterCases, BecomeQtNameFilters) {
    EXPECT_EQ(NameFiltersFromFilter(GetParam().filter), GetParam().expected);
}

// In "Nothing|;|Text|*.txt" the first pair's pattern part holds only a separator, so the pair
// vanishes and "Text (*.txt)" is the sole entry. "Text Files (*.txt)|*.txt|Dangling" has three
// parts, and the third has no partner.
INSTANTIATE_TEST_SUITE_P(
    Filters, NameFilterCases,
    ::testing::Values(
        FilterCase{"the_window_filter_shows_its_pattern_once",
                   "Text Files (*.txt)|*.txt",
                   {"Text Files (*.txt)"}},
        FilterCase{"a_description_without_its_pattern_gets_it", "Text|*.txt", {"Text (*.txt)"}},
        FilterCase{"several_patterns_become_blank_separated",
                   "Text and logs|*.txt;*.log",
                   {"Text and logs (*.txt *.log)"}},
        FilterCase{"patterns_shown_with_semicolons_are_rewritten",
                   "Text (*.txt;*.log)|*.txt;*.log",
                   {"Text (*.txt *.log)"}},
        FilterCase{"other_parentheses_in_the_description_stay",
                   "Old files (kept)|*.old",
                   {"Old files (kept) (*.old)"}},
        FilterCase{"several_pairs_keep_their_order",
                   "Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
                   {"Text Files (*.txt)", "All Files (*.*)"}},
        FilterCase{"an_empty_description_gives_the_pattern_alone", "|*.txt", {"*.txt"}},
        FilterCase{"a_pair_without_a_pattern_is_dropped", "Nothing|;|Text|*.txt", {"Text (*.txt)"}},
        FilterCase{"a_description_left_over_is_dropped",
                   "Text Files (*.txt)|*.txt|Dangling",
                   {"Text Files (*.txt)"}},
        FilterCase{"an_empty_filter_lists_everything", "", {}}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright::ui

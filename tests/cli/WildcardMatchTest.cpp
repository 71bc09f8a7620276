/*
 * Checks the matching of file names against patterns of stars and question marks. A table runs
 * MatchesWildcard on pattern and name, and one test asks HasWildcard which characters make a
 * pattern.
 */
#include "cli/WildcardMatch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NamedCase.h"

namespace foldwright::cli {
namespace {

// Wide strings, as file names are on Windows.
struct WildcardCase {
    const char* name;
    std::wstring pattern;
    std::wstring text;
    bool matches;
};

class Wildcards : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, MatchNamesAsWindowsProgramsExpandThem) {
    const WildcardCase& c = GetParam();
    EXPECT_EQ(MatchesWildcard(c.pattern, c.text), c.matches);
}

// The pattern has to cover the whole name, so "*.txt" refuses "a.txt.bak". In "*ab" against "aab"
// a star that takes nothing fails at the second letter; it has to be tried again with one "a"
// taken, which leaves "ab". An empty name matches a lone star.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Wildcards,
    ::testing::Values(WildcardCase{"star_suffix", L"*.txt", L"a.txt", true},
                      WildcardCase{"star_takes_nothing", L"*.txt", L".txt", true},
                      WildcardCase{"other_suffix", L"*.txt", L"a.txt.bak", false},
                      WildcardCase{"longer_suffix", L"*.txt", L"a.txtx", false},
                      WildcardCase{"question_one", L"a?.txt", L"ab.txt", true},
                      WildcardCase{"question_not_none", L"a?.txt", L"a.txt", false},
                      WildcardCase{"question_not_two", L"a?.txt", L"abc.txt", false},
                      WildcardCase{"two_stars", L"*b*", L"abc", true},
                      WildcardCase{"star_backtracks", L"*ab", L"aab", true},
                      WildcardCase{"repeated_part", L"*a*a", L"banana", true},
                      WildcardCase{"star_alone", L"*", L"anything", true},
                      WildcardCase{"star_on_empty", L"*", L"", true},
                      WildcardCase{"plain_name", L"a.txt", L"a.txt", true},
                      // Letter case is the caller's to fold.
                      WildcardCase{"case_as_given", L"*.TXT", L"a.txt", false},
                      WildcardCase{"empty_pattern", L"", L"a", false}),
    testing::NamedCase());

// Square brackets are ordinary characters here, not a set as in a Unix shell.
TEST(Wildcards, AreStarsAndQuestionMarks) {
    EXPECT_TRUE(HasWildcard(L"*.txt"));
    EXPECT_TRUE(HasWildcard(L"a?"));
    EXPECT_FALSE(HasWildcard(L"a[b].txt"));
}

}  // namespace
}  // namespace foldwright::cli

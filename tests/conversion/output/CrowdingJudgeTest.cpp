#include "conversion/output/CrowdingJudge.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NamedCase.h"

namespace foldwright {
namespace {

using std::chrono::microseconds;

constexpr microseconds Stretch{10000};

// A history of stretches of 10 ms each, one letter per stretch: `c` crowded (the thread waited
// 1.26 ms, just over an eighth), `q` quiet (1.25 ms, an eighth exactly), `t` quiet but with the
// two threads each sleeping for the other, `n` a stretch at whose end the system says nothing,
// `u` the same with the two threads each sleeping for the other (a system with no wait clock);
// and the verdict after each, `T` crowded and `-` not.
struct CrowdingCase {
    const char* name;
    std::string stretches;
    std::string verdicts;
};

void PrintTo(const CrowdingCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Verdicts(const std::string& stretches) {
    CrowdingJudge judge;
    auto now = CrowdingJudge::Clock::time_point{} + std::chrono::hours(1);
    microseconds waited{0};
    // Whatever the thread waited before the first call is not judged.
    judge.judge(now, std::chrono::hours(1));
    waited = std::chrono::hours(1);
    std::string verdicts;
    for (const char stretch : stretches) {
        now += Stretch;
        waited += microseconds(stretch == 'c' ? 1260 : 1250);
        const bool crowded = stretch == 'n' || stretch == 'u'
                                 ? judge.judge(now, std::nullopt, stretch == 'u')
                                 : judge.judge(now, waited, stretch == 't');
        verdicts += crowded ? 'T' : '-';
    }
    return verdicts;
}

class CrowdingCases : public ::testing::TestWithParam<CrowdingCase> {};

TEST_P(CrowdingCases, JudgesEachStretchAsExpected) {
    EXPECT_EQ(Verdicts(GetParam().stretches), GetParam().verdicts);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, CrowdingCases,
    ::testing::Values(
        CrowdingCase{"an_eighth_is_not_crowded", "qqqqqqqq", "--------"},
        CrowdingCase{"one_crowded_stretch_changes_nothing", "cqcqcq", "------"},
        CrowdingCase{"two_crowded_in_a_row_make_it_crowded", "qcc", "--T"},
        // Turns taken to sleep count as crowded whatever the wait, and mix with waits.
        CrowdingCase{"turns_taken_to_sleep_twice_in_a_row_make_it_crowded", "qtqttqq", "----TT-"},
        CrowdingCase{"a_turn_taken_then_a_wait_make_it_crowded", "tcqq", "-TT-"},
        CrowdingCase{"one_quiet_stretch_leaves_it_crowded", "ccqcc", "-TTTT"},
        CrowdingCase{"two_quiet_in_a_row_make_it_calm_again", "ccqq", "-TT-"},
        // Crowded again soon after: four quiet stretches next time, then eight.
        CrowdingCase{"crowded_again_soon_asks_twice_as_long", "ccqqccqqqqccqqqqqqqq",
                     "-TT--TTTT--TTTTTTTT-"},
        // Sixteen calm stretches, and two quiet ones are enough again.
        CrowdingCase{"a_long_calm_spell_forgives", "ccqqccqqqqqqqqqqqqqqqqqqqqccqq",
                     "-TT--TTTT------------------TT-"},
        CrowdingCase{"the_system_saying_nothing_is_never_crowded", "nnnn", "----"},
        // Without a count at both ends, the wait of a stretch is unknown: that stretch and the
        // next one are judged on their turns alone.
        CrowdingCase{"a_wait_counts_only_where_known_at_both_ends", "cnccc", "----T"},
        // Where the system keeps no count of the wait, turns taken to sleep still decide.
        CrowdingCase{"without_a_wait_clock_the_turns_decide_alone", "nuunnn", "--TT--"}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright

#include "cli/ProgressLine.h"
#include "tests/support/NamedCase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/RecordedWrites.h"

namespace foldwright::cli {
namespace {

using namespace std::chrono_literals;

struct DescribeCase {
    const char* name;
    ConversionProgress progress;
    double seconds;
    std::string text;
};

void PrintTo(const DescribeCase& c, std::ostream* os) {
    *os << c.name;
}

class Descriptions : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Descriptions, SayWhatWasWrittenHowMuchWasReadAndHowFast) {
    EXPECT_EQ(ProgressLine::Describe(GetParam().progress, GetParam().seconds), GetParam().text);
}

constexpr std::uint64_t MiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Progress, Descriptions,
    ::testing::Values(
        DescribeCase{"regular_source",
                     {512 * MiB, 1024 * MiB, 520 * MiB},
                     2.0,
                     "520.0 MiB written, 50% read, 260.0 MiB/s"},
        DescribeCase{"pipe_has_no_share", {3 * MiB, 0, 3 * MiB}, 1.5, "3.0 MiB written, 2.0 MiB/s"},
        DescribeCase{
            "source_grown_past_its_size", {30, 20, 40}, 4.0, "40 B written, 100% read, 10 B/s"},
        DescribeCase{
            "gibibytes", {5 * 1024 * MiB, 0, 6 * 1024 * MiB}, 3.0, "6.0 GiB written, 2.0 GiB/s"}),
    testing::NamedCase());

// A clock that the test moves by hand.
struct ManualClock {
    ProgressLine::Clock::time_point now{};
    void advance(std::chrono::milliseconds by) { now += by; }
};

// A terminal that does not say how wide it is.
int UnknownColumns() {
    return 0;
}

TEST(ProgressLine, StaysSilentForTheFirstSecondThenRedrawsAtMostFourTimesASecond) {
    std::ostringstream terminal;
    ManualClock clock;
    ProgressLine line(
        terminal, [&] { return clock.now; }, UnknownColumns);
    line.destinationWriting({});
    const ConversionProgress progress{MiB, 4 * MiB, MiB};
    clock.advance(900ms);
    line.progressed(progress);
    EXPECT_EQ(terminal.str(), "");
    clock.advance(200ms);
    line.progressed(progress);
    const std::string first = terminal.str();
    EXPECT_EQ(first, "\r\x1B[Kfoldwright-cli: 1.0 MiB written, 25% read, 930.9 KiB/s");
    clock.advance(100ms);
    line.progressed(progress);
    EXPECT_EQ(terminal.str(), first) << "redrawn sooner than a quarter of a second";
    clock.advance(200ms);
    line.progressed(progress);
    EXPECT_GT(terminal.str().size(), first.size());
}

TEST(ProgressLine, ClearsItsLineWhenTheSaveFileClosesAndOnlyIfItDrewOne) {
    std::ostringstream quick;
    ManualClock clock;
    ProgressLine unseen(
        quick, [&] { return clock.now; }, UnknownColumns);
    unseen.destinationWriting({});
    unseen.progressed({1, 2, 1});
    unseen.destinationReleased();
    EXPECT_EQ(quick.str(), "");

    std::ostringstream slow;
    ProgressLine seen(
        slow, [&] { return clock.now; }, UnknownColumns);
    seen.destinationWriting({});
    clock.advance(2s);
    seen.progressed({1, 2, 1});
    seen.destinationReleased();
    EXPECT_TRUE(slow.str().ends_with("\r\x1B[K"));
}

// A redraw that went out in pieces could show half a line, or let another program's message
// land inside it.
TEST(ProgressLine, DrawsAndClearsItsLineInOnePieceEach) {
    testing::RecordedWrites terminal;
    ManualClock clock;
    ProgressLine line(
        terminal.stream(), [&] { return clock.now; }, UnknownColumns);
    line.destinationWriting({});
    clock.advance(2s);
    line.progressed({MiB, 4 * MiB, MiB});
    line.destinationReleased();
    EXPECT_EQ(terminal.pieces(),
              (std::vector<std::string>{
                  "\r\x1B[Kfoldwright-cli: 1.0 MiB written, 25% read, 512.0 KiB/s", "\r\x1B[K"}));
}

// A line as wide as the terminal would wrap onto a new row at every redraw.
TEST(ProgressLine, NeverTakesTheLastColumnOfTheTerminalAskedAtEveryRedraw) {
    std::ostringstream terminal;
    ManualClock clock;
    int columns = 20;
    ProgressLine line(
        terminal, [&] { return clock.now; }, [&] { return columns; });
    line.destinationWriting({});
    const auto drawn = [&] {
        terminal.str("");
        clock.advance(1s);
        line.progressed({MiB, 4 * MiB, MiB});
        return terminal.str();
    };
    EXPECT_EQ(drawn(), "\r\x1B[Kfoldwright-cli: 1.0");
    columns = 30;
    EXPECT_EQ(drawn(), "\r\x1B[Kfoldwright-cli: 1.0 MiB writt");
    columns = 1;
    EXPECT_EQ(drawn(), "\r\x1B[K");
}

}  // namespace
}  // namespace foldwright::cli

/*
 * Checks the text and the timing of the one-line progress display. Two tables of cases call
 * Describe and DescribeRun directly, with figures and seconds given, so they need neither stream
 * nor clock. The other tests build a ProgressLine on a stream that keeps what it gets, move a
 * clock by hand and make the calls a conversion makes: destinationWriting, then progressed, then
 * destinationReleased, with startFile before them for a run of several files. What reached the
 * stream then shows when the line was drawn, cut or cleared.
 */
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

// The three figures in progress are, in order, bytes read, size of the source and bytes written. A
// size of 0 means that the size is not known.
struct DescribeCase {
    const char* name;
    ConversionProgress progress;
    double seconds;
    std::string text;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// DescribeCase. A failure then prints the name of the case and not its raw bytes.
void PrintTo(const DescribeCase& c, std::ostream* os) {
    *os << c.name;
}

// The leading colons are needed: inside foldwright a plain testing:: means foldwright::testing.
class Descriptions : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Descriptions, SayWhatWasWrittenHowMuchWasReadAndHowFast) {
    EXPECT_EQ(ProgressLine::Describe(GetParam().progress, GetParam().seconds), GetParam().text);
}

// 64 bits wide, because products such as 5 * 1024 * MiB pass the range of 32 bits.
constexpr std::uint64_t MiB = 1024 * 1024;

// The speed comes from the bytes written, not those read: 520 MiB in 2 s give 260.0 MiB/s, while
// the share is 512 of 1024 MiB read, 50%. A size of 0 leaves the share out. A source that grew
// while it was read, 30 bytes of 20, stops at 100%.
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
    // Starts at the clock's epoch. The tests depend on differences between times alone.
    ProgressLine::Clock::time_point now{};
    void advance(std::chrono::milliseconds by) { now += by; }
};

// A terminal that does not say how wide it is.
int UnknownColumns() {
    // With 0 columns the line is not cut, so the tests that use this can compare whole lines.
    return 0;
}

// The calls come at 0.9, 1.1, 1.2 and 1.4 s. The first is too early, the second draws, the third
// comes 0.1 s after that drawing and is dropped, and the fourth comes 0.3 s after it and draws
// again. The speed in the first drawing is 1 MiB over 1.1 s, 930.9 KiB/s.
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

// Both lines share one clock, which does not move for the first. That one has drawn nothing when
// the file is released, so it must not send even the clearing sequence.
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
    // Unlike a string stream, this keeps the borders between writes, so a drawing sent in two
    // parts would show as two pieces.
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
    // Captured by reference below, so a new value acts as a resized terminal at the next redraw.
    int columns = 20;
    ProgressLine line(
        terminal, [&] { return clock.now; }, [&] { return columns; });
    line.destinationWriting({});
    // Empties the stream first, so the result is one redraw alone. The 1 s step is long enough
    // both for the first drawing and for the pause between redraws.
    const auto drawn = [&] {
        terminal.str("");
        clock.advance(1s);
        line.progressed({MiB, 4 * MiB, MiB});
        return terminal.str();
    };
    // 20 columns leave 19 characters, and "foldwright-cli: 1.0" is 19 long. The carriage return
    // and the clearing sequence take no column and are not counted. With 1 column no text is left,
    // only that sequence.
    EXPECT_EQ(drawn(), "\r\x1B[Kfoldwright-cli: 1.0");
    columns = 30;
    EXPECT_EQ(drawn(), "\r\x1B[Kfoldwright-cli: 1.0 MiB writt");
    columns = 1;
    EXPECT_EQ(drawn(), "\r\x1B[K");
}

// The figures in run are the number of the current file, the number of files and the bytes read
// over the whole run. Those in progress belong to the current file alone.
struct RunCase {
    const char* name;
    ProgressLine::RunProgress run;
    ConversionProgress progress;
    double seconds;
    std::string text;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunDescriptions : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunDescriptions, CountTheFilesAndTheBytesReadOverTheRun) {
    EXPECT_EQ(ProgressLine::DescribeRun(GetParam().run, GetParam().progress, GetParam().seconds),
              GetParam().text);
}

// The share is of the current file, the speed of the run: 1 of 4 MiB gives 25%, and 6 MiB in 2 s
// give 3.0 MiB/s. At 0 seconds with a size of 0 both are left out, so nothing is divided by zero.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunDescriptions,
    ::testing::Values(RunCase{"second_of_three",
                              {2, 3, 6 * MiB},
                              {MiB, 4 * MiB, MiB},
                              2.0,
                              "file 2 of 3, 6.0 MiB read, 25% of it, 3.0 MiB/s"},
                      RunCase{"at_the_start", {1, 40, 0}, {0, 0, 0}, 0.0, "file 1 of 40, 0 B read"},
                      RunCase{"file_grown_past_its_size",
                              {7, 7, 4096},
                              {300, 200, 300},
                              4.0,
                              "file 7 of 7, 4.0 KiB read, 100% of it, 1.0 KiB/s"}),
    testing::NamedCase());

// Many files that each take less than a second show as one run: the first second counts from
// the first file, the bytes add up, and the line stays between files until cleared.
TEST(ProgressLine, CountsARunOfFilesFromItsFirstAndKeepsItsLineUntilCleared) {
    std::ostringstream terminal;
    ManualClock clock;
    ProgressLine line(
        terminal, [&] { return clock.now; }, UnknownColumns);
    // The files report at 0.6, 1.2 and 1.8 s. The first is silent; the second shows 1 MiB of the
    // finished file plus 1 MiB of its own over 1.2 s, 1.7 MiB/s. Releasing a file clears nothing
    // here, unlike in a conversion without startFile.
    for (std::size_t file = 1; file <= 3; ++file) {
        line.startFile(file, 3);
        line.destinationWriting({});
        clock.advance(600ms);
        line.progressed({MiB, MiB, MiB});
        line.destinationReleased();
    }
    EXPECT_EQ(terminal.str(),
              "\r\x1B[Kfoldwright-cli: file 2 of 3, 2.0 MiB read, 100% of it, 1.7 MiB/s"
              "\r\x1B[Kfoldwright-cli: file 3 of 3, 3.0 MiB read, 100% of it, 1.7 MiB/s");
    line.clear();
    EXPECT_TRUE(terminal.str().ends_with("MiB/s\r\x1B[K"));
    // A second clearing sequence would stand between "MiB/s" and the end of the output, and the
    // check below would fail.
    line.clear();
    EXPECT_TRUE(terminal.str().ends_with("MiB/s\r\x1B[K")) << "cleared twice";
}

}  // namespace
}  // namespace foldwright::cli

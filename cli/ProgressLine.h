#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/Terminal.h"
#include "conversion/ConversionObserver.h"

namespace foldwright::cli {

// One line on a terminal that shows how far a long conversion has come: nothing for the first
// second, then redrawn in place a few times a second, and cleared when the save file closes, so
// that what follows starts on a clean line.
class ProgressLine final : public ConversionObserver {
public:
    using Clock = std::chrono::steady_clock;

    // `columns` gives the terminal's width at each redraw (0 when unknown): the line never
    // takes the last column, where a terminal would wrap it onto a new row.
    explicit ProgressLine(std::ostream& terminal,
                          std::function<Clock::time_point()> now = Clock::now,
                          std::function<int()> columns = StandardErrorColumns)
        : terminal_(terminal), now_(std::move(now)), columns_(std::move(columns)) {}

    // For a run that converts several files, one after the other, before each: the first
    // second counts from the first file, the line counts the files and the bytes read over the
    // run, and it stays when a file closes (clear() takes it away, before a message and at the
    // end), so that many small files show as one run rather than not at all.
    void startFile(std::size_t number, std::size_t files);
    // Takes the line away if it is shown.
    void clear();

    void destinationWriting(const WritingWay& way) override;
    void progressed(const ConversionProgress& progress) override;
    void destinationReleased() override;

    // "12.5 MiB written, 40% read, 8.1 MiB/s"; the share only where the source has a size.
    static std::string Describe(const ConversionProgress& progress, double seconds);
    // "file 2 of 3, 52.5 MiB read, 40% of it, 8.1 MiB/s": which file, the bytes read over the
    // run, the share of this file read, the run's rate.
    struct RunProgress {
        std::size_t file = 0;  // from 1
        std::size_t files = 0;
        std::uint64_t readInRun = 0;
    };
    static std::string DescribeRun(const RunProgress& run, const ConversionProgress& progress,
                                   double seconds);

    static constexpr std::chrono::milliseconds Delay{1000};
    static constexpr std::chrono::milliseconds Interval{250};

private:
    std::ostream& terminal_;
    std::function<Clock::time_point()> now_;
    std::function<int()> columns_;
    bool inRun_ = false;
    RunProgress run_;
    bool started_ = false;
    std::uint64_t readBefore_ = 0;  // in a run, by the files already closed
    std::uint64_t readNow_ = 0;     // of the file being written
    Clock::time_point start_{};
    Clock::time_point drawn_{};
    bool shown_ = false;
};

}  // namespace foldwright::cli

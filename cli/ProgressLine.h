#pragma once

#include <chrono>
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

    // What stands before the figures, for a run that converts several files: "file 2 of 3, ".
    void setLead(std::string lead) { lead_ = std::move(lead); }

    void destinationWriting(const WritingWay& way) override;
    void progressed(const ConversionProgress& progress) override;
    void destinationReleased() override;

    // "12.5 MiB written, 40% read, 8.1 MiB/s"; the share only where the source has a size.
    static std::string Describe(const ConversionProgress& progress, double seconds);

    static constexpr std::chrono::milliseconds Delay{1000};
    static constexpr std::chrono::milliseconds Interval{250};

private:
    std::ostream& terminal_;
    std::function<Clock::time_point()> now_;
    std::function<int()> columns_;
    std::string lead_;
    Clock::time_point start_{};
    Clock::time_point drawn_{};
    bool shown_ = false;
};

}  // namespace foldwright::cli

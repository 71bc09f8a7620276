/*
 * Draws a conversion's progress on one terminal line from the counts that progressed() receives.
 * destinationWriting starts the clock, progressed decides whether a redraw is due, and
 * destinationReleased clears the line. startFile switches the object to a run for good: the clock
 * then starts once, closed files add their bytes to a total, and clear() is left to the caller.
 */
#include "cli/ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/MessageLine.h"

namespace foldwright::cli {

namespace {

// Divides by 1024 until the number is below 1024 or the unit is TiB: 13107200 gives "12.5 MiB",
// and 500 gives "500 B" without a decimal.
std::string Bytes(double bytes) {
    static constexpr const char* Units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    while (bytes >= 1024 && unit + 1 < std::size(Units)) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, Units[unit]);
    return text;
}

}  // namespace

std::string ProgressLine::Describe(const ConversionProgress& progress, double seconds) {
    std::string text = Bytes(static_cast<double>(progress.destinationBytesWritten)) + " written";
    if (progress.sourceSize > 0) {
        // Truncated, not rounded, so 99.9 shows as 99. Should more be read than sourceSize says,
        // 150 of 120 for instance, the resulting 125 is shown as 100.
        const auto percent =
            static_cast<unsigned>(100.0 * static_cast<double>(progress.sourceBytesRead) /
                                  static_cast<double>(progress.sourceSize));
        text += ", " + std::to_string(percent > 100 ? 100 : percent) + "% read";
    }
    if (seconds > 0) {
        text +=
            ", " + Bytes(static_cast<double>(progress.destinationBytesWritten) / seconds) + "/s";
    }
    return text;
}

std::string ProgressLine::DescribeRun(const RunProgress& run, const ConversionProgress& progress,
                                      double seconds) {
    std::string text = "file " + std::to_string(run.file) + " of " + std::to_string(run.files) +
                       ", " + Bytes(static_cast<double>(run.readInRun)) + " read";
    if (progress.sourceSize > 0) {
        const auto percent =
            static_cast<unsigned>(100.0 * static_cast<double>(progress.sourceBytesRead) /
                                  static_cast<double>(progress.sourceSize));
        text += ", " + std::to_string(percent > 100 ? 100 : percent) + "% of it";
    }
    if (seconds > 0) {
        text += ", " + Bytes(static_cast<double>(run.readInRun) / seconds) + "/s";
    }
    return text;
}

void ProgressLine::startFile(std::size_t number, std::size_t files) {
    inRun_ = true;
    run_.file = number;
    run_.files = files;
}

void ProgressLine::destinationWriting(const WritingWay&) {
    // In a run only the first file starts the clock, so that the delay and the rate span all
    // files.
    if (!inRun_ || !started_) {
        start_ = now_();
        started_ = true;
    }
    readNow_ = 0;
}

void ProgressLine::progressed(const ConversionProgress& progress) {
    readNow_ = progress.sourceBytesRead;
    const Clock::time_point now = now_();
    // With events at 900, 1000, 1100 and 1250 ms, the line is drawn at 1000 and 1250. After
    // clear() the next event may draw at once, since shown_ is false.
    if (now - start_ < Delay || (shown_ && now - drawn_ < Interval)) {
        return;
    }
    const double seconds = std::chrono::duration<double>(now - start_).count();
    run_.readInRun = readBefore_ + readNow_;
    // ASCII: a byte a column.
    std::string text = std::string(MessagePrefix) + (inRun_ ? DescribeRun(run_, progress, seconds)
                                                            : Describe(progress, seconds));
    // 80 columns cut the text to 79 bytes. ClearLine is added only afterwards, so its bytes are
    // neither counted nor cut.
    if (const int columns = columns_(); columns > 0) {
        text.resize(std::min(text.size(), static_cast<std::size_t>(columns - 1)));
    }
    WriteWhole(terminal_, std::string(ClearLine) + text);
    drawn_ = now;
    shown_ = true;
}

void ProgressLine::destinationReleased() {
    if (inRun_) {
        // Moved into the total and then zeroed, so that a repeated release cannot count the file
        // twice.
        readBefore_ += readNow_;
        readNow_ = 0;
        return;
    }
    clear();
}

void ProgressLine::clear() {
    if (shown_) {
        WriteWhole(terminal_, ClearLine);
        shown_ = false;
    }
}

}  // namespace foldwright::cli

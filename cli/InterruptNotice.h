#pragma once

#include <string>

#include "conversion/ConversionObserver.h"

namespace foldwright::cli {

// While the save file is incomplete, an interruption (Ctrl+C, SIGTERM or SIGHUP; on Windows the
// console's break events) first writes `message` to standard error, then ends the program as
// the interruption would have ended it anyway. Before and after that stretch interruptions
// keep their usual effect and say nothing, since no file is left half written then.
class InterruptNotice final : public ConversionObserver {
public:
    // `message` is the whole text to write, prepared now: the moment of the interruption allows
    // no more than writing bytes that are ready.
    explicit InterruptNotice(std::string message);
    ~InterruptNotice() override;
    InterruptNotice(const InterruptNotice&) = delete;
    InterruptNotice& operator=(const InterruptNotice&) = delete;

    void destinationEmptying() override;
    void destinationReleased() override;

private:
    std::string message_;
    bool armed_ = false;
};

}  // namespace foldwright::cli

#pragma once

#include <string>

#include "conversion/ConversionObserver.h"

namespace foldwright::cli {

// While the save file is being written, an interruption (Ctrl+C, SIGTERM or SIGHUP; on Windows
// the console's break events) first writes a notice to standard error, then ends the program as
// the interruption would have ended it anyway. The notice says what is left of the save file:
// incomplete where it is written in place, else not changed (not created, for a new one), once
// the new copy is removed. While the new copy takes the save file's place, interruptions wait.
// Before and after that stretch interruptions keep their usual effect and say nothing, since no
// file is left half written then.
class InterruptNotice final : public ConversionObserver {
public:
    // The notice is `lead`, then what is left of the save file shown as `shownName`, then
    // `tail` (what became of the other files of a run that converts several). Each text is
    // prepared before the handlers are armed: the moment of the interruption allows no more
    // than writing bytes that are ready.
    InterruptNotice(std::string lead, std::string shownName, std::string tail = {});
    ~InterruptNotice() override;
    InterruptNotice(const InterruptNotice&) = delete;
    InterruptNotice& operator=(const InterruptNotice&) = delete;

    void destinationWriting(const WritingWay& way) override;
    void destinationReplacing() override;
    void destinationReleased() override;

private:
    std::string lead_;
    std::string shownName_;
    std::string tail_;
    std::string message_;
    std::string removal_;  // the new copy's hidden name
    bool armed_ = false;
    bool held_ = false;
};

}  // namespace foldwright::cli

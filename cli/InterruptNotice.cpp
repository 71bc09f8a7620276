/*
 * Ties the interruption handlers to the stretch in which the destination is being written: writing
 * arms them, replacing holds interruptions back, and release undoes both.
 */
#include "cli/InterruptNotice.h"

#include "cli/InterruptHandlers.h"
#include "conversion/Messages.h"

namespace foldwright::cli {

InterruptNotice::InterruptNotice(std::string lead, std::string shownName, std::string tail)
    : lead_(std::move(lead)), shownName_(std::move(shownName)), tail_(std::move(tail)) {}

// Covers an owner that goes away without a release event; after one, both flags are false and this
// does nothing.
InterruptNotice::~InterruptNotice() {
    destinationReleased();
}

void InterruptNotice::destinationWriting(const WritingWay& way) {
    if (!armed_) {
        message_ = lead_ + messages::SaveFileLeft(shownName_, way.kind) + tail_ + "\n";
        removal_ = way.hiddenCopy;
        armed_ = ArmInterruptHandlers(message_);
        if (armed_) {
            RemoveAtInterruption(removal_);
        }
    }
}

void InterruptNotice::destinationReplacing() {
    if (armed_ && !held_) {
        HoldInterruptions();
        held_ = true;
    }
}

void InterruptNotice::destinationReleased() {
    if (armed_) {
        DisarmInterruptHandlers();
        armed_ = false;
    }
    // Comes after disarming, so the handlers are already off when interruptions are let through
    // again.
    if (held_) {
        ReleaseInterruptions();
        held_ = false;
    }
}

}  // namespace foldwright::cli

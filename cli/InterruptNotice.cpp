/*
 * Arms the handlers at most once until a release; the destructor disarms them too, before
 * message_, whose text they write, is destroyed.
 */
#include "cli/InterruptNotice.h"

#include "cli/InterruptHandlers.h"

namespace foldwright::cli {

InterruptNotice::InterruptNotice(std::string message) : message_(std::move(message)) {}

InterruptNotice::~InterruptNotice() {
    destinationReleased();
}

void InterruptNotice::destinationEmptying() {
    if (!armed_) {
        armed_ = ArmInterruptHandlers(message_);
    }
}

void InterruptNotice::destinationReleased() {
    if (armed_) {
        DisarmInterruptHandlers();
        armed_ = false;
    }
}

}  // namespace foldwright::cli

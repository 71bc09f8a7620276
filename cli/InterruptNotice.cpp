#include "cli/InterruptNotice.h"

#include "cli/InterruptHandlers.h"
#include "conversion/Messages.h"

namespace foldwright::cli {

InterruptNotice::InterruptNotice(std::string lead, std::string shownName)
    : lead_(std::move(lead)), shownName_(std::move(shownName)) {}

InterruptNotice::~InterruptNotice() {
    destinationReleased();
}

void InterruptNotice::destinationWriting(const WritingWay& way) {
    if (!armed_) {
        message_ = lead_ + messages::SaveFileLeft(shownName_, way.kind) + "\n";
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

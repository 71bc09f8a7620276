/*
 * Lets the single observer that a conversion takes stand for several: an event reaches them one
 * after the other, in the order in which they were added, and with none added it does nothing.
 */
#pragma once

#include <vector>

#include "conversion/ConversionObserver.h"

namespace foldwright::cli {

// Passes each event on to every observer in turn.
class Observers final : public ConversionObserver {
public:
    void add(ConversionObserver& observer) { observers_.push_back(&observer); }

    void destinationWriting(const WritingWay& way) override {
        for (ConversionObserver* o : observers_) {
            o->destinationWriting(way);
        }
    }
    void progressed(const ConversionProgress& progress) override {
        for (ConversionObserver* o : observers_) {
            o->progressed(progress);
        }
    }
    void destinationReplacing() override {
        for (ConversionObserver* o : observers_) {
            o->destinationReplacing();
        }
    }
    void destinationReleased() override {
        for (ConversionObserver* o : observers_) {
            o->destinationReleased();
        }
    }

private:
    // Not owned: an observer must outlive the last event passed on here, and one added twice hears
    // each event twice.
    std::vector<ConversionObserver*> observers_;
};

}  // namespace foldwright::cli

#pragma once

namespace foldwright {

// What a front end learns of a conversion while it runs, beside its messages. Every call comes
// on the converting thread.
class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;

    // The destination is about to be emptied: from now until destinationReleased() it is
    // incomplete, and an interruption would leave it so.
    virtual void destinationEmptying() {}
    // The destination is closed, complete or not, after destinationEmptying().
    virtual void destinationReleased() {}
};

}  // namespace foldwright

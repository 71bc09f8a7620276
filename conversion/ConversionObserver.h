#pragma once

#include <cstdint>

#include "conversion/files/WritingWay.h"

namespace foldwright {

// How far a conversion has come.
struct ConversionProgress {
    std::uint64_t sourceBytesRead = 0;
    // The size of the source when it was opened; 0 when it has none (a pipe, a device).
    std::uint64_t sourceSize = 0;
    std::uint64_t destinationBytesWritten = 0;
};

// What a front end learns of a conversion while it runs, beside its messages. Every call comes
// on the converting thread.
class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;

    // The destination is about to be written, in the way given: from now until
    // destinationReleased() an interruption leaves it incomplete when it is written in place,
    // and otherwise as it was, once the new copy at `way.hiddenCopy` (if any) is removed.
    virtual void destinationWriting(const WritingWay& way) { (void)way; }
    // After each block read from the source, while the destination is being written: cheap
    // enough to be called that often, and the front end decides how often to show it.
    virtual void progressed(const ConversionProgress& progress) { (void)progress; }
    // The new copy, whole, is about to take the destination's place: from now on an interruption
    // would find either the old or the new destination, and should wait until it is over.
    virtual void destinationReplacing() {}
    // The destination is closed, complete or not, after destinationWriting().
    virtual void destinationReleased() {}
};

}  // namespace foldwright

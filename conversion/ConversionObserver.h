#pragma once

#include <cstdint>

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

    // The destination is about to be emptied: from now until destinationReleased() it is
    // incomplete, and an interruption would leave it so.
    virtual void destinationEmptying() {}
    // After each block read from the source, while the destination is being written: cheap
    // enough to be called that often, and the front end decides how often to show it.
    virtual void progressed(const ConversionProgress& progress) { (void)progress; }
    // The destination is closed, complete or not, after destinationEmptying().
    virtual void destinationReleased() {}
};

}  // namespace foldwright

#pragma once

#include <cstddef>
#include <span>

namespace foldwright {

// The buffers that a TextWriter fills, and what becomes of each one once it is handed over:
// written at once on the converting thread, or queued for a thread that writes.
class OutputBuffers {
public:
    virtual ~OutputBuffers() = default;

    // The first buffer to fill.
    virtual std::span<char> first() = 0;
    // Takes the first `filled` bytes of the buffer handed out last, to be written after
    // everything handed over before, and returns the buffer to fill next. Throws FileError when
    // a write has failed.
    virtual std::span<char> handOver(std::size_t filled) = 0;
    // Writes bytes that lie outside the buffers, after everything handed over; they may be
    // reused once this returns. The buffer handed out last must be empty; returns the one to
    // fill next. Throws FileError when a write has failed.
    virtual std::span<char> writeOutside(const char* data, std::size_t size) = 0;
    // Throws the FileError of a write that has failed, if one has, without waiting for any.
    virtual void throwIfFailed() = 0;
    // Returns once every byte handed over has been written, and takes nothing more. Throws
    // FileError when a write failed.
    virtual void finish() = 0;
};

}  // namespace foldwright

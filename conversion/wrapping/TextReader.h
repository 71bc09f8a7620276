#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/files/ByteSource.h"
#include "conversion/output/ByteBuffer.h"

namespace foldwright {

// Buffered reading of a source text in large blocks. The wrapping code works directly on the
// buffered bytes: it looks at [begin(), end()), consumes what it has dealt with, and asks for
// more when it needs to see further. Consumed bytes stay where they are until the next read, so
// that the caller may still write them out as they stand. Nothing here knows about lines.
class TextReader {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t{1} << 18;
    // Bytes past end() that may be read, though what they hold means nothing: room for copies
    // of whole vector blocks that end after the last byte wanted.
    static constexpr std::size_t ReadableSlack = 64;

    explicit TextReader(ByteSource& source, std::size_t blockSize = DefaultBlockSize);
    // A reader of the part of a longer text that starts at `position` of it: the offsets of what
    // it reads are the longer text's.
    TextReader(ByteSource& source, std::size_t blockSize, std::uint64_t position)
        : TextReader(source, blockSize) {
        compacted_ = position;
    }

    const char* begin() const { return buffer_.data() + start_; }
    const char* end() const { return buffer_.data() + end_; }
    std::size_t available() const { return end_ - start_; }
    void consume(std::size_t count) { start_ += count; }
    // Offset in the source of begin(): what the caller learnt about bytes ahead of it stays
    // attached to them when the buffer moves or grows.
    std::uint64_t position() const { return compacted_ + start_; }

    // Reads until at least `count` bytes are available or the source has ended; the buffer grows
    // when it must. Returns available().
    std::size_t require(std::size_t count) {
        return available() >= count ? available() : readUntil(count);
    }
    // Reads one more block behind the available bytes; false when the source has ended.
    bool readMore();
    // Whether the last read gave less than it asked for, as a pipe or a terminal gives what it
    // has: the next read may wait for the bytes to come.
    bool lastReadShort() const { return lastReadShort_; }
    // Reads again after an end that the source gave for a pause (InterleavedSource), not for
    // good.
    void resume() { ended_ = false; }

private:
    std::size_t readUntil(std::size_t count);
    std::size_t capacity() const { return buffer_.size() - ReadableSlack; }
    void compact();

    ByteSource& source_;
    std::size_t blockSize_;
    ByteBuffer buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::uint64_t compacted_ = 0;  // bytes moved out of the front of the buffer
    bool ended_ = false;
    bool lastReadShort_ = false;
};

}  // namespace foldwright

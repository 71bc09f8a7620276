#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "conversion/ByteBuffer.h"
#include "conversion/ByteSource.h"

namespace foldwright {

// Buffered reading of a source text in large blocks. The wrapping code works directly on the
// buffered bytes: it looks at [begin(), end()), consumes what it has dealt with, and asks for
// more when it needs to see further. Nothing here knows about lines except `findTerminator`.
class TextReader {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t{1} << 18;
    // Bytes past end() that may be read, though what they hold means nothing: room for copies
    // of whole vector blocks that end after the last byte wanted.
    static constexpr std::size_t ReadableSlack = 64;

    explicit TextReader(ByteSource& source, std::size_t blockSize = DefaultBlockSize);

    const char* begin() const { return buffer_.data() + start_; }
    const char* end() const { return buffer_.data() + end_; }
    std::size_t available() const { return end_ - start_; }
    void consume(std::size_t count) { start_ += count; }
    // Offset in the source of begin(): what the caller learnt about bytes ahead of it stays
    // attached to them when the buffer moves or grows.
    std::uint64_t position() const { return compacted_ + start_; }

    // True when every byte of the source has been consumed.
    bool atEnd() { return available() == 0 && !readMore(); }
    // Reads until at least `count` bytes are available or the source has ended; the buffer grows
    // when it must. Returns available().
    std::size_t require(std::size_t count) {
        return available() >= count ? available() : readUntil(count);
    }
    // Reads one more block behind the available bytes; false when the source has ended.
    bool readMore();
    // The first CR or LF among the available bytes, or end() when none has been read yet.
    // Amortised over a whole source, every byte is searched once for each of the two.
    const char* findTerminator() {
        return buffer_.data() + std::min(findByte(crScan_, '\r'), findByte(lfScan_, '\n'));
    }

private:
    std::size_t readUntil(std::size_t count);
    // Offset of the first `byte` at or after begin(), or end_; `scan` remembers how far the
    // search got, so that a byte that is absent is not searched for again over the same bytes.
    std::size_t findByte(std::size_t& scan, char byte) {
        scan = std::max(scan, start_);
        if (scan < end_ && buffer_[scan] != byte) {
            scan = search(scan, byte);
        }
        return scan;
    }
    std::size_t search(std::size_t from, char byte) const;
    std::size_t capacity() const { return buffer_.size() - ReadableSlack; }
    void compact();

    ByteSource& source_;
    std::size_t blockSize_;
    ByteBuffer buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t crScan_ = 0;
    std::size_t lfScan_ = 0;
    std::uint64_t compacted_ = 0;  // bytes moved out of the front of the buffer
    bool ended_ = false;
};

}  // namespace foldwright

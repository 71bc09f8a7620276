/*
 * Keeps the unread bytes in one buffer and reads behind them; when less than a block of room is
 * left, it moves them to the front and grows the buffer only if that is not enough.
 */
#include "conversion/wrapping/TextReader.h"

#include <algorithm>
#include <cstring>

namespace foldwright {

TextReader::TextReader(ByteSource& source, std::size_t blockSize)
    : source_(source),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      buffer_(2 * blockSize_ + ReadableSlack) {}

std::size_t TextReader::readUntil(std::size_t count) {
    while (available() < count && readMore()) {
    }
    return available();
}

bool TextReader::readMore() {
    if (ended_) {
        return false;
    }
    if (capacity() - end_ < blockSize_) {
        compact();
        if (capacity() - end_ < blockSize_) {
            buffer_.resize(end_ + 2 * blockSize_ + ReadableSlack);
        }
    }
    const std::size_t asked = capacity() - end_;
    const std::size_t count = source_.read(buffer_.data() + end_, asked);
    lastReadShort_ = count < asked;
    // A read of 0 is remembered as the end, so the source is not asked again until resume().
    if (count == 0) {
        ended_ = true;
        return false;
    }
    end_ += count;
    return true;
}

void TextReader::compact() {
    if (start_ == 0) {
        return;
    }
    std::memmove(buffer_.data(), buffer_.data() + start_, available());
    end_ -= start_;
    // Keeps position() unchanged: 0 + 100 before becomes 100 + 0 after.
    compacted_ += start_;
    start_ = 0;
}

}  // namespace foldwright

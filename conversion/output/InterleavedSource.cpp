/*
 * Passes reads on to the inner source and slips in pauses, which the wrapping sees as a read of 0.
 * After a short read is cut at its last LF, the next read pauses; `wrap` then flushes the writer,
 * resumes the reader and goes round again. `Writing` lends the source its writer and buffers for
 * that time.
 */
#include "conversion/output/InterleavedSource.h"

#include <algorithm>
#include <cstring>

namespace foldwright {

InterleavedSource::Writing::Writing(InterleavedSource& source, TextWriter& writer,
                                    OutputBuffers& output)
    : source_(source) {
    source_.writer_ = &writer;
    source_.output_ = &output;
}

InterleavedSource::Writing::~Writing() {
    source_.writer_ = nullptr;
    source_.output_ = nullptr;
}

WrapResult InterleavedSource::Writing::wrap(TextReader& reader, LineWidth width,
                                            const TextMeasure& measure) {
    WrapResult total;
    for (;;) {
        total.overlongLines += WrapLines(reader, *source_.writer_, width, measure).overlongLines;
        // A real end leaves `paused_` false, since each read clears it first.
        if (!source_.paused_) {
            return total;
        }
        source_.writer_->flush();
        reader.resume();
    }
}

std::size_t InterleavedSource::read(char* buffer, std::size_t size) {
    if (output_ != nullptr) {
        output_->throwIfFailed();
    }
    paused_ = false;
    if (pauseNext_) {
        pauseNext_ = false;
        paused_ = true;
        return 0;
    }
    // Held bytes go out before any new read, which keeps the order and leaves `held_` empty for
    // the next cut.
    if (!held_.empty()) {
        const std::size_t count = std::min(size, held_.size());
        std::memcpy(buffer, held_.data(), count);
        held_.erase(0, count);
        return count;
    }
    // Pieces already cut from a line that has not ended yet go out before the read too.
    if (writer_ != nullptr && mayWait_ && lastReadShort_) {
        writer_->flush();
    }
    const std::size_t count = readInner(buffer, size);
    lastReadShort_ = count < size;
    return mayWait_ && count > 0 && lastReadShort_ ? holdBackPartLine(buffer, count) : count;
}

std::size_t InterleavedSource::readInner(char* buffer, std::size_t size) {
    try {
        return inner_.read(buffer, size);
    } catch (...) {
        // `finish` waits for the writes handed over and throws if one failed, which replaces the
        // read's error.
        if (output_ != nullptr) {
            output_->finish();
        }
        throw;
    }
}

// Keeps the bytes after the last LF for the read after the pause, and gives what is before.
std::size_t InterleavedSource::holdBackPartLine(const char* buffer, std::size_t count) {
    const char* const end = buffer + count;
    const auto lastLf =
        std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(buffer), '\n');
    if (lastLf == std::make_reverse_iterator(buffer)) {
        return count;
    }
    // From "ab\ncd" the caller gets 3 bytes, then 0, then "cd". With the LF last nothing is held,
    // but the pause still comes.
    const char* const lineEnd = lastLf.base();
    held_.assign(lineEnd, end);
    pauseNext_ = true;
    return static_cast<std::size_t>(lineEnd - buffer);
}

}  // namespace foldwright

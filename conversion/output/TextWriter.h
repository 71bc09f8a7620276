#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

#include "conversion/files/ByteSink.h"
#include "conversion/output/OutputBuffers.h"
#include "conversion/wrapping/LineEnding.h"

namespace foldwright {

// Buffered writing of a destination text in large blocks; every byte reaches the sink through
// `flush`, the one place where a write can fail.
class TextWriter {
public:
    static constexpr std::size_t DefaultBlockSize = std::size_t{1} << 20;

    // Writes to `sink` on the calling thread, a block at a time.
    explicit TextWriter(ByteSink& sink, std::size_t blockSize = DefaultBlockSize,
                        LineEnding ending = LineEnding::CrLf);
    // Fills the buffers that `buffers` hands out, which decides where they go.
    explicit TextWriter(OutputBuffers& buffers, LineEnding ending = LineEnding::CrLf);

    LineEnding lineEnding() const { return ending_; }

    void write(const char* data, std::size_t size) {
        if (size <= capacity_ - used_) {
            std::memcpy(buffer_ + used_, data, size);
            used_ += size;
        } else {
            writeLarge(data, size);
        }
    }
    // Every written line ends with the chosen ending, whatever ended it in the source.
    void writeLineEnd() { write(endBytes_, endSize_); }
    void writeLine(const char* data, std::size_t size) {
        if (size + 2 <= capacity_ - used_) {
            char* out = buffer_ + used_;
            std::memcpy(out, data, size);
            putLineEnd(out + size);
            used_ += size + endSize_;
        } else {
            write(data, size);
            writeLineEnd();
        }
    }
    // writeLine for a line whose bytes may be read up to 2 * `CopyBlock` bytes past its start or
    // `CopyBlock` - 1 past its end (TextReader::ReadableSlack): short lines are copied in whole
    // blocks of a fixed size, with no call, and what is copied past the line is overwritten by what
    // comes next.
    static constexpr std::size_t CopyBlock = 32;
    static constexpr std::size_t ShortLine = 4 * CopyBlock;
    // Room that putShortLine needs.
    static constexpr std::size_t ShortLineRoom = ShortLine + 2;
    void writeLineFromSlack(const char* data, std::size_t size) {
        if (size <= ShortLine && ShortLineRoom <= roomSize()) [[likely]] {
            used_ = static_cast<std::size_t>(putShortLine(room(), data, size) - buffer_);
        } else {
            writeLine(data, size);
        }
    }

    // For many short lines written in place, each without a call: where the next byte goes, how
    // many fit before a flush, and how many were put there.
    char* room() { return buffer_ + used_; }
    std::size_t roomSize() const { return capacity_ - used_; }
    void commit(std::size_t count) { used_ += count; }
    // Puts a line of at most `ShortLine` bytes, read as writeLineFromSlack reads it, and the line
    // ending at `out`, which has `ShortLineRoom` bytes of room; returns the end of the ending.
    char* putShortLine(char* out, const char* data, std::size_t size) const {
        // Two blocks whatever the size, which takes most lines at the usual widths in one go.
        std::memcpy(out, data, 2 * CopyBlock);
        for (std::size_t i = 2 * CopyBlock; i < size; i += CopyBlock) {
            std::memcpy(out + i, data + i, CopyBlock);
        }
        putLineEnd(out + size);
        return out + size + endSize_;
    }
    // Hands everything buffered on, to the sink or to the thread that writes; throws FileError
    // when a write has failed.
    void flush();

private:
    // Two bytes whatever the ending, with no branch; a second byte that is not part of the
    // ending is overwritten by what comes next.
    void putLineEnd(char* out) const { std::memcpy(out, endBytes_, 2); }
    void writeLarge(const char* data, std::size_t size);

    // `buffers`, or the ones this writer owns when that is null.
    TextWriter(std::unique_ptr<OutputBuffers> owned, OutputBuffers* buffers, LineEnding ending);
    void fill(std::span<char> buffer) {
        buffer_ = buffer.data();
        capacity_ = buffer.size();
    }

    std::unique_ptr<OutputBuffers> owned_;
    OutputBuffers* buffers_;
    LineEnding ending_;
    char endBytes_[2];
    std::size_t endSize_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace foldwright

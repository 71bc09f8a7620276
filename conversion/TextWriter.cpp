#include "conversion/TextWriter.h"

#include <algorithm>

namespace foldwright {

TextWriter::TextWriter(ByteSink& sink, std::size_t blockSize, LineEnding ending)
    : sink_(sink),
      ending_(ending),
      endBytes_{ending == LineEnding::Lf ? '\n' : '\r', '\n'},
      endSize_(ending == LineEnding::Lf ? 1 : 2),
      buffer_(std::max<std::size_t>(blockSize, 2)) {}

void TextWriter::flush() {
    if (used_ > 0) {
        // Emptied first, so that a failed flush is not repeated with the same bytes.
        const std::size_t count = used_;
        used_ = 0;
        sink_.write(buffer_.data(), count);
    }
}

void TextWriter::writeLarge(const char* data, std::size_t size) {
    flush();
    if (size >= buffer_.size()) {
        sink_.write(data, size);
    } else {
        std::memcpy(buffer_.data(), data, size);
        used_ = size;
    }
}

}  // namespace foldwright

#include "conversion/TextWriter.h"

#include "conversion/DirectOutput.h"

namespace foldwright {

TextWriter::TextWriter(ByteSink& sink, std::size_t blockSize)
    : owned_(std::make_unique<DirectOutput>(sink, blockSize)), buffers_(*owned_) {
    fill(buffers_.first());
}

TextWriter::TextWriter(OutputBuffers& buffers) : buffers_(buffers) {
    fill(buffers_.first());
}

void TextWriter::flush() {
    if (used_ > 0) {
        // Emptied first, so that a failed flush is not repeated with the same bytes.
        const std::size_t count = used_;
        used_ = 0;
        fill(buffers_.handOver(count));
    }
}

void TextWriter::writeLarge(const char* data, std::size_t size) {
    flush();
    if (size >= capacity_) {
        fill(buffers_.writeOutside(data, size));
    } else {
        std::memcpy(buffer_, data, size);
        used_ = size;
    }
}

}  // namespace foldwright

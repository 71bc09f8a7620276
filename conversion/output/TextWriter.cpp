/*
 * Fills one buffer at a time and trades it for the next through `OutputBuffers`, whether owned or
 * lent.
 */
#include "conversion/output/TextWriter.h"

#include "conversion/output/DirectOutput.h"

namespace foldwright {

TextWriter::TextWriter(ByteSink& sink, std::size_t blockSize, LineEnding ending)
    : TextWriter(std::make_unique<DirectOutput>(sink, blockSize), nullptr, ending) {}

TextWriter::TextWriter(OutputBuffers& buffers, LineEnding ending)
    : TextWriter(nullptr, &buffers, ending) {}

// `owned_` is initialised before `buffers_`, which may point into it.
TextWriter::TextWriter(std::unique_ptr<OutputBuffers> owned, OutputBuffers* buffers,
                       LineEnding ending)
    : owned_(std::move(owned)),
      buffers_(buffers != nullptr ? buffers : owned_.get()),
      ending_(ending),
      endBytes_{ending == LineEnding::Lf ? '\n' : '\r', '\n'},
      endSize_(ending == LineEnding::Lf ? 1 : 2) {
    fill(buffers_->first());
}

void TextWriter::flush() {
    if (used_ > 0) {
        // Emptied first, so that a failed flush is not repeated with the same bytes.
        const std::size_t count = used_;
        used_ = 0;
        fill(buffers_->handOver(count));
    }
}

void TextWriter::writeLarge(const char* data, std::size_t size) {
    // Flushing first keeps the bytes in order and gives `writeOutside` the empty buffer it
    // requires. With 5 of 8 bytes used, 4 more start the next buffer, while 9 go out without being
    // copied here.
    flush();
    if (size >= capacity_) {
        fill(buffers_->writeOutside(data, size));
    } else {
        std::memcpy(buffer_, data, size);
        used_ = size;
    }
}

}  // namespace foldwright

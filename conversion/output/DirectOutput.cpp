#include "conversion/output/DirectOutput.h"

#include <algorithm>

namespace foldwright {

// Room for a line end at least, whatever the block size asked for.
DirectOutput::DirectOutput(ByteSink& sink, std::size_t blockSize, const OutputResources& resources)
    : sink_(sink),
      size_(std::max<std::size_t>(blockSize, 2)),
      buffer_(resources.newBuffer(size_)) {}

std::span<char> DirectOutput::handOver(std::size_t filled) {
    sink_.write(buffer_.get(), filled);
    return buffer();
}

std::span<char> DirectOutput::writeOutside(const char* data, std::size_t size) {
    sink_.write(data, size);
    return buffer();
}

}  // namespace foldwright

#pragma once

#include <cstddef>

#include "conversion/files/ByteSink.h"
#include "conversion/output/ByteBuffer.h"
#include "conversion/output/OutputBuffers.h"

namespace foldwright {

// One buffer, written to the sink on the converting thread each time it is handed over.
class DirectOutput final : public OutputBuffers {
public:
    DirectOutput(ByteSink& sink, std::size_t blockSize);

    std::span<char> first() override { return buffer_; }
    std::span<char> handOver(std::size_t filled) override;
    std::span<char> writeOutside(const char* data, std::size_t size) override;
    void throwIfFailed() override {}
    void finish() override {}

private:
    ByteSink& sink_;
    ByteBuffer buffer_;
};

}  // namespace foldwright

#pragma once

#include <cstddef>
#include <memory>

#include "conversion/files/ByteSink.h"
#include "conversion/output/OutputBuffers.h"
#include "conversion/output/OutputResources.h"

namespace foldwright {

// One buffer, written to the sink on the converting thread each time it is handed over.
class DirectOutput final : public OutputBuffers {
public:
    // Throws std::bad_alloc when its buffer cannot be had.
    DirectOutput(ByteSink& sink, std::size_t blockSize, const OutputResources& resources = {});

    std::span<char> first() override { return buffer(); }
    std::span<char> handOver(std::size_t filled) override;
    std::span<char> writeOutside(const char* data, std::size_t size) override;
    void throwIfFailed() override {}
    void finish() override {}

private:
    std::span<char> buffer() { return {buffer_.get(), size_}; }

    ByteSink& sink_;
    const std::size_t size_;
    const std::unique_ptr<char[]> buffer_;
};

}  // namespace foldwright

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "conversion/ConversionObserver.h"
#include "conversion/files/ByteSink.h"
#include "conversion/files/ByteSource.h"

namespace foldwright {

// Counts the bytes that pass between the two files of a conversion, and once the destination
// is being written tells the observer after every block read from the source. A block is a
// quarter of a megabyte or so, so the cost is one call per block, never per line.
class ProgressMeter {
public:
    ProgressMeter(ByteSource& source, ConversionObserver* observer)
        : source_(source, *this), observer_(observer) {}
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // What the reader reads through.
    ByteSource& source() { return source_; }
    // Starts the reports: `destination` is what the writer then writes through.
    ByteSink& startWriting(ByteSink& destination, std::uint64_t sourceSize) {
        progress_.sourceSize = sourceSize;
        sink_.emplace(destination, *this);
        return *sink_;
    }

private:
    class Source final : public ByteSource {
    public:
        Source(ByteSource& inner, ProgressMeter& meter) : inner_(inner), meter_(meter) {}
        std::size_t read(char* buffer, std::size_t size) override {
            const std::size_t count = inner_.read(buffer, size);
            meter_.progress_.sourceBytesRead += count;
            meter_.progress_.destinationBytesWritten =
                meter_.written_.load(std::memory_order_relaxed);
            if (meter_.sink_ && meter_.observer_ != nullptr) {
                meter_.observer_->progressed(meter_.progress_);
            }
            return count;
        }

    private:
        ByteSource& inner_;
        ProgressMeter& meter_;
    };

    class Sink final : public ByteSink {
    public:
        Sink(ByteSink& inner, ProgressMeter& meter) : inner_(inner), meter_(meter) {}
        void write(const char* data, std::size_t size) override {
            inner_.write(data, size);
            meter_.written_.fetch_add(size, std::memory_order_relaxed);
        }

    private:
        ByteSink& inner_;
        ProgressMeter& meter_;
    };

    Source source_;
    std::optional<Sink> sink_;
    ConversionObserver* observer_;
    ConversionProgress progress_;
    // Counted where the writes are made, which may be a thread of their own.
    std::atomic<std::uint64_t> written_{0};
};

}  // namespace foldwright

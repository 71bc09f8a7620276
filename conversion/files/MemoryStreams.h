#pragma once

#include <string>
#include <string_view>

#include "conversion/files/ByteSink.h"
#include "conversion/files/ByteSource.h"

namespace foldwright {

// A source over bytes held in memory; `maxRead` caps each read so that tests can make characters
// and line ends straddle block edges.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes,
                          std::size_t maxRead = static_cast<std::size_t>(-1))
        : bytes_(bytes), maxRead_(maxRead) {}

    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::string_view bytes_;
    std::size_t maxRead_;
};

// A sink that collects everything written to it.
class MemorySink final : public ByteSink {
public:
    void write(const char* data, std::size_t size) override { bytes_.append(data, size); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace foldwright

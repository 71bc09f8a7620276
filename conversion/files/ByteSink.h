#pragma once

#include <cstddef>

namespace foldwright {

// Where the bytes of a destination text go. Called once per block, never per character.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Writes all `size` bytes or throws FileError.
    virtual void write(const char* data, std::size_t size) = 0;
};

}  // namespace foldwright

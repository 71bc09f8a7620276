#pragma once

#include <cstddef>

namespace foldwright {

// Where the bytes of a source text come from. Called once per block, never per character.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `size` bytes into `buffer` and returns how many were read; 0 only at the end.
    // Throws FileError when the bytes cannot be read.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

}  // namespace foldwright

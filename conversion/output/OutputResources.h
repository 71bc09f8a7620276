#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "conversion/output/Threads.h"

namespace foldwright {

// A buffer of `size` bytes that are not set: they are written before they are read.
inline std::unique_ptr<char[]> NewBuffer(std::size_t size) {
    return std::make_unique_for_overwrite<char[]>(size);
}

// Where the output gets its buffers and its writing thread: from the system, unless a test
// makes them run out. A buffer that cannot be had throws std::bad_alloc; a thread that cannot
// start throws std::system_error.
struct OutputResources {
    std::function<std::unique_ptr<char[]>(std::size_t size)> newBuffer = NewBuffer;
    std::function<std::thread(std::function<void()> body)> startThread = StartWithoutInterruptions;
};

}  // namespace foldwright

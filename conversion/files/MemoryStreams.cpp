/*
 * Hands out bytes from the front of a view that shrinks with each read.
 */
#include "conversion/files/MemoryStreams.h"

#include <algorithm>
#include <cstring>

namespace foldwright {

std::size_t MemorySource::read(char* buffer, std::size_t size) {
    // With size 8, maxRead_ 3 and 5 bytes left, successive reads give 3, 2, then 0.
    const std::size_t count = std::min({size, maxRead_, bytes_.size()});
    if (count == 0) {
        return 0;
    }
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
}

}  // namespace foldwright

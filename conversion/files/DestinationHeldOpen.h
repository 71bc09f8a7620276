#pragma once

#include <stdexcept>

namespace foldwright {

// The new copy could not take the destination's place because another program holds the
// destination open in a way that keeps it from being replaced (Windows: opened without sharing
// deletion). The destination stays as it was.
class DestinationHeldOpen : public std::runtime_error {
public:
    DestinationHeldOpen() : std::runtime_error("another program holds the save file open") {}
};

}  // namespace foldwright

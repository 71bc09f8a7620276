#pragma once

#include <stdexcept>

namespace foldwright {

// Just before the new copy was to take the destination's place, the destination's path named
// another file than the one the conversion locked and looked at (or, for a destination that did
// not exist, a file at all): another program saved there meanwhile, and its file is kept.
class DestinationSuperseded : public std::runtime_error {
public:
    DestinationSuperseded() : std::runtime_error("another program saved the save file meanwhile") {}
};

}  // namespace foldwright

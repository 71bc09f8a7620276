#pragma once

#include <stdexcept>

namespace foldwright {

// The source ended before the size it had when it was opened: something cut it short while it
// was being read, so what was read is not the file the user chose.
class SourceChanged : public std::runtime_error {
public:
    SourceChanged() : std::runtime_error("the source became shorter while it was read") {}
};

}  // namespace foldwright

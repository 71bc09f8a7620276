#pragma once

#include <cstdint>

namespace foldwright {

// The wrap width in characters, as the request gives it. The wrapping code computes with it in
// wider integers, so that W + 1 never overflows, also at 32767.
using LineWidth = std::int16_t;

}  // namespace foldwright

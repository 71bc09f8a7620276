#pragma once

#include <cstddef>
#include <string_view>

namespace foldwright {

// The code point that a complete and valid UTF-8 sequence (as CharLength measures one) encodes.
inline char32_t CodePoint(std::string_view sequence) {
    static constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    char32_t c = byte(0) & LeadBits[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        c = c << 6 | (byte(i) & 0x3F);
    }
    return c;
}

}  // namespace foldwright

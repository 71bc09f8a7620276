#pragma once

#include <string>
#include <vector>

#include "conversion/wrapping/BreakOpportunities.h"

namespace foldwright::testing {

// A finder of breaks that the model can copy: a break before the two Han characters that the
// random sources hold, as a finder of breaks in Chinese might have, and nowhere in ASCII.
inline bool IsSampleHan(char32_t c) {
    return c == U'\u4E2D' || c == U'\u6587';
}

class BreakBeforeHan final : public BreakOpportunities {
public:
    void startLine() override {}
    bool breakBefore(char32_t c) override { return IsSampleHan(c); }
};

// The same breaks for the model: one flag a code point of the line.
inline std::vector<bool> HanBreaks(const std::u32string& line) {
    std::vector<bool> breaks;
    for (const char32_t c : line) {
        breaks.push_back(IsSampleHan(c));
    }
    return breaks;
}

}  // namespace foldwright::testing

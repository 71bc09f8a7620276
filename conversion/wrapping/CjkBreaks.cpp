#include "conversion/wrapping/CjkBreaks.h"

#include "conversion/unicode/HanKanaOrBopomofo.h"

namespace foldwright {

namespace {

constexpr char32_t ZeroWidthSpace = 0x200B;
constexpr char32_t Blank = 0x20;

bool Within(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

}  // namespace

bool IsCjkCharacter(char32_t c) {
    return unicode::IsHanKanaOrBopomofo(c) || Within(c, 0x3000, 0x303F) ||
           Within(c, 0xFF01, 0xFF60) || Within(c, 0xFFE0, 0xFFE6);
}

bool CjkBreakBefore(LineBreakState& state, char32_t c) {
    const bool started = state.started;
    const char32_t before = state.previousCode;
    // After a blank the blank rule cuts, dropping it, where a break here would keep it.
    return BreakAllowedBefore(state, c) && started && before != Blank &&
           (before == ZeroWidthSpace || IsCjkCharacter(before) || IsCjkCharacter(c));
}

}  // namespace foldwright

#pragma once

#include "conversion/unicode/HanKanaOrBopomofo.h"
#include "conversion/wrapping/LineBreakRules.h"

namespace foldwright {

// Whether `c` is a character of Chinese or Japanese text, between which lines may break without
// a blank: Han, Hiragana, Katakana or Bopomofo by its Script property, CJK punctuation
// (U+3000 to U+303F) or a fullwidth form (U+FF01 to U+FF60, U+FFE0 to U+FFE6). Hangul is not
// among them, as Korean puts blanks between its words; nor are emoji, although the line
// breaking algorithm gives them the ideographs' class.
inline bool IsCjkCharacter(char32_t c) {
    return unicode::IsHanKanaOrBopomofo(c) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Judges `c`, the next code point of a line, fed to `state` as BreakAllowedBefore is: whether a
// line may break before it without a blank, which drops nothing. That is where the line breaking
// algorithm allows a break and the unit before it or the one that `c` starts is a CJK character
// (a unit being a character with the marks that join it), or the unit before is U+200B ZERO
// WIDTH SPACE. Breaks at blanks are the blank rule's: the code point after a blank gets none
// here (U+3000 IDEOGRAPHIC SPACE is no blank there), as a break here would keep the blank that
// the blank rule drops.
inline bool CjkBreakBefore(LineBreakState& state, char32_t c) {
    constexpr char32_t ZeroWidthSpace = 0x200B;
    constexpr char32_t Blank = 0x20;
    const char32_t before = state.previousCode;
    return BreakAllowedBefore(state, c) && before != Blank &&
           (IsCjkCharacter(c) || before == ZeroWidthSpace || IsCjkCharacter(before));
}

}  // namespace foldwright

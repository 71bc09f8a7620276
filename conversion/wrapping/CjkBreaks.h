#pragma once

#include <array>
#include <cstdint>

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

namespace cjk_breaks {

// What CjkBreakBefore asks of a code point below U+10000, in one entry: its input to the rules'
// automaton (line_breaking::InputOf) in the low byte, and whether it is a CJK character, U+200B
// ZERO WIDTH SPACE or the blank.
constexpr std::uint16_t InputMask = 0xFF;
constexpr std::uint16_t Cjk = 0x100;
constexpr std::uint16_t ZeroWidthSpace = 0x200;
constexpr std::uint16_t Blank = 0x400;
using Entries = std::array<std::uint16_t, 0x10000>;
const Entries& EntriesOfTheBasicPlane();

}  // namespace cjk_breaks

// CjkBreakBefore for a run of code points below U+10000, each judged by one look-up of its entry
// and one of the automaton, with the state in locals while the run lasts: taken from a
// LineBreakState and stored back into it, the same as CjkBreakBefore would have left it.
class CjkBreakRun {
public:
    explicit CjkBreakRun(const LineBreakState& state)
        : automaton_(state.automaton),
          entries_(cjk_breaks::EntriesOfTheBasicPlane().data()),
          row_(state.row),
          previousCode_(state.previousCode),
          previous_(FlagsOf(state.previousCode)) {}

    // Whether the line may break before `c`, below U+10000, the next code point.
    bool breakBefore(char32_t c) {
        using namespace cjk_breaks;
        const std::uint16_t in = entries_[c];
        const std::uint16_t entry = automaton_[row_ + (in & InputMask)];
        row_ = entry & line_breaking::RowMask;
        const bool allowed = (entry & line_breaking::Allowed) != 0 && (previous_ & Blank) == 0 &&
                             ((in & Cjk) | (previous_ & (Cjk | ZeroWidthSpace))) != 0;
        if ((entry & line_breaking::Joined) == 0) {
            previousCode_ = c;
            previous_ = in;
        }
        return allowed;
    }

    // Takes the code points of printable ASCII at `p`, `count` of them, after the first of a word
    // (whose break the caller has judged), where no break is taken: a letter after a letter
    // leaves the context as it is in most texts, and then the automaton is not looked at again
    // until the input changes.
    void passAscii(const char* p, std::size_t count) {
        using namespace cjk_breaks;
        for (std::size_t i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            const std::uint16_t in = entries_[c];
            if ((in & InputMask) == stayingInput_ && row_ == stayingRow_) {
                previousCode_ = c;
                previous_ = in;
                continue;
            }
            const std::uint16_t entry = automaton_[row_ + (in & InputMask)];
            const bool stays =
                (entry & line_breaking::RowMask) == row_ && (entry & line_breaking::Joined) == 0;
            stayingInput_ = stays ? (in & InputMask) : NoInput;
            stayingRow_ = row_;
            row_ = entry & line_breaking::RowMask;
            if ((entry & line_breaking::Joined) == 0) {
                previousCode_ = c;
                previous_ = in;
            }
        }
    }

    // What the run has judged so far, to go back to.
    struct Mark {
        std::uint16_t row;
        char32_t previousCode;
        std::uint16_t previous;
    };
    Mark mark() const { return {row_, previousCode_, previous_}; }
    void backTo(const Mark& mark) {
        row_ = mark.row;
        previousCode_ = mark.previousCode;
        previous_ = mark.previous;
    }

    void store(LineBreakState& state) const {
        state.row = row_;
        state.previousCode = previousCode_;
    }

private:
    std::uint16_t FlagsOf(char32_t c) const {
        return c < 0x10000 ? entries_[c] : IsCjkCharacter(c) ? cjk_breaks::Cjk : 0;
    }

    const std::uint16_t* automaton_;
    const std::uint16_t* entries_;
    std::uint16_t row_;
    char32_t previousCode_;
    std::uint16_t previous_;  // the entry of the previous code point, for its flags
    // An input that leaves the context `stayingRow_` as it is, with no break (passAscii).
    static constexpr std::uint16_t NoInput = 0xFFFF;
    std::uint16_t stayingInput_ = NoInput;
    std::uint16_t stayingRow_ = 0;
};

}  // namespace foldwright

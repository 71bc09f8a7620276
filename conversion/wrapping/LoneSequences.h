#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "conversion/wrapping/TextMeasure.h"

namespace foldwright {

// Which UTF-8 sequences of two and three bytes stand for code points that no grapheme rule
// joins to another (Grapheme_Cluster_Break Other, not Extended_Pictographic), or for marks that
// join the code point before them and change nothing of its cluster but its width (Extend, not
// U+FE0F, which makes an emoji of some, nor a skin tone), and how wide they are, in one look-up
// by the code point's bits: the width plus one, with MarkBit for a mark, or 0 for every other
// code point (and for bits that make an overlong form or a surrogate, which are stray bytes).
// Most Chinese, Japanese, Cyrillic, Greek and accented Latin text is made of these, which are
// then measured without the steps of decoding a code point and looking up its properties.
//
// Hangul syllables (Grapheme_Cluster_Break LV and LVT) count as lone too, as Korean text is made
// of them: what joins them is a Hangul jamo before (a leading consonant) or after (a vowel or a
// trailing consonant), and jamo are none of these. A reader of the tables who starts at a
// syllable must know that no leading consonant is before it (IsHangulSyllable).
inline constexpr std::uint8_t MarkBit = 0x80;

inline bool IsHangulSyllable(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

struct LoneSequences {
    std::array<std::uint8_t, 0x800> twoBytes{};
    std::array<std::uint8_t, 0x10000> threeBytes{};
};

// The tables for one way of measuring, made from the property tables on first use. When
// characters are counted, every code point of two or three bytes is lone, one column wide: a
// mark is a unit of its own there.
const LoneSequences& LoneSequencesFor(Count count, bool ambiguousWide);

struct LoneSequence {
    std::size_t length;  // 0 if neither a lone code point nor a mark of two or three bytes
    unsigned columns;
    bool mark;
    char32_t code;
};

inline LoneSequence ToldByEntry(unsigned entry, std::size_t length, char32_t code) {
    return {entry != 0 ? length : 0, (entry & ~unsigned{MarkBit}) - (entry != 0),
            (entry & MarkBit) != 0, code};
}

// The lone code point or mark at `p`, of which at least three bytes are buffered. The bits
// that index the tables are the code point's own.
inline LoneSequence LoneSequenceAt(const LoneSequences& tables, const char* p) {
    const auto byte = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if ((byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        const char32_t code = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        return ToldByEntry(tables.threeBytes[code], 3, code);
    }
    if ((byte(0) & 0xE0) == 0xC0 && continuation(1)) {
        const char32_t code = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        return ToldByEntry(tables.twoBytes[code], 2, code);
    }
    return {0, 0, false, 0};
}

}  // namespace foldwright

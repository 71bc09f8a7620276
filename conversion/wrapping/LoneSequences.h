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

// The entry of every code point below U+10000, by the code point: the bits of a sequence of two
// bytes and of three index apart, and ASCII comes first, a printable character lone and one
// column wide, the blank too with BlankBit, and every other ASCII character 0.
inline constexpr std::uint8_t BlankBit = 0x40;

struct LoneSequences {
    std::array<std::uint8_t, 0x10000> entries{};
};

// The tables for one way of measuring, made from the property tables on first use. When
// characters are counted, every code point of two or three bytes is lone, one column wide: a
// mark is a unit of its own there.
const LoneSequences& LoneSequencesFor(Count count, bool ambiguousWide);

struct LoneSequence {
    std::size_t length;  // 0 if neither a lone code point nor a mark of three bytes at most
    unsigned columns;
    bool mark;
    bool blank;
    char32_t code;
};

[[gnu::always_inline]] inline LoneSequence ToldByEntry(unsigned entry, std::size_t length,
                                                       char32_t code) {
    return {entry != 0 ? length : 0, (entry & 0x3Fu) - (entry != 0), (entry & MarkBit) != 0,
            (entry & BlankBit) != 0, code};
}

// The lone code point, blank or mark at `p`, of which at least three bytes are buffered. The
// length is told by branches on the bytes alone, which the processor predicts in text of one
// script and so need not wait for the look-up; a byte that starts no sequence, an overlong form
// and a surrogate have the entry of NUL or their own, 0.
[[gnu::always_inline]] inline LoneSequence LoneSequenceAt(const LoneSequences& tables,
                                                          const char* p) {
    const unsigned b0 = static_cast<unsigned char>(p[0]);
    if (b0 < 0x80) {
        return ToldByEntry(tables.entries[b0], 1, b0);
    }
    const unsigned b1 = static_cast<unsigned char>(p[1]);
    const auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if ((b0 & 0xF0) == 0xE0 && continuation(b1) && continuation(static_cast<unsigned char>(p[2]))) {
        const unsigned three =
            (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (static_cast<unsigned char>(p[2]) & 0x3F);
        const unsigned code = three >= 0x800 ? three : 0;
        return ToldByEntry(tables.entries[code], 3, code);
    }
    if ((b0 & 0xE0) == 0xC0 && continuation(b1)) {
        const unsigned two = (b0 & 0x1F) << 6 | (b1 & 0x3F);
        const unsigned code = two >= 0x80 ? two : 0;
        return ToldByEntry(tables.entries[code], 2, code);
    }
    return {0, 0, false, false, 0};
}

}  // namespace foldwright

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace foldwright {

// Which UTF-8 sequences of two and three bytes stand for code points that no grapheme rule
// joins to another (Grapheme_Cluster_Break Other, not Extended_Pictographic), or for marks that
// join the code point before them and change nothing of its cluster but its width (Extend, not
// U+FE0F, which makes an emoji of some, nor a skin tone), and how wide they are, in one look-up
// by the code point's bits: the width plus one, with MarkBit for a mark, or 0 for every other
// code point (and for bits that make an overlong form or a surrogate, which are stray bytes).
// Most Chinese, Japanese, Cyrillic, Greek and accented Latin text is made of these, which are
// then measured without the steps of decoding a code point and looking up its properties.
inline constexpr std::uint8_t MarkBit = 0x80;

struct LoneSequences {
    std::array<std::uint8_t, 0x800> twoBytes{};
    std::array<std::uint8_t, 0x10000> threeBytes{};
};

// The tables for one way of counting the ambiguous width, made from the property tables on
// first use.
const LoneSequences& LoneSequencesFor(bool ambiguousWide);

struct LoneSequence {
    bool told;           // by the tables: a sequence of two or three bytes
    std::size_t length;  // 0 if neither a lone code point nor a mark
    unsigned columns;
    bool mark;
};

inline LoneSequence ToldByEntry(unsigned entry, std::size_t length) {
    return {true, entry != 0 ? length : 0, (entry & ~unsigned{MarkBit}) - (entry != 0),
            (entry & MarkBit) != 0};
}

// The lone code point or mark at `p`, of which at least three bytes are buffered.
inline LoneSequence LoneSequenceAt(const LoneSequences& tables, const char* p) {
    const auto byte = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if (byte(0) >= 0xE0 && byte(0) <= 0xEF && continuation(1) && continuation(2)) {
        const unsigned entry =
            tables.threeBytes[(byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu)];
        return ToldByEntry(entry, 3);
    }
    if (byte(0) >= 0xC0 && byte(0) <= 0xDF && continuation(1)) {
        const unsigned entry = tables.twoBytes[(byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu)];
        return ToldByEntry(entry, 2);
    }
    return {false, 0, 0, false};
}

}  // namespace foldwright

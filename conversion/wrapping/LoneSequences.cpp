#include "conversion/wrapping/LoneSequences.h"

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/wrapping/ClusterWidth.h"

namespace foldwright {

namespace {

// The entry of `c`: its width plus one if it is a code point that no grapheme rule joins to
// another or a mark that changes nothing but the width of the cluster it joins (with MarkBit),
// else 0.
std::uint8_t EntryOf(char32_t c, Count count, bool ambiguousWide) {
    if (count == Count::Characters) {
        return 2;
    }
    const unicode::CharacterProperties properties = unicode::PropertiesOf(c);
    const auto width = static_cast<std::uint8_t>(CodePointWidth(properties, ambiguousWide) + 1);
    if ((properties.graphemeBreak() == unicode::GraphemeBreak::Other &&
         !properties.extendedPictographic()) ||
        IsHangulSyllable(c)) {
        return width;
    }
    if (properties.graphemeBreak() == unicode::GraphemeBreak::Extend &&
        !properties.emojiModifier() && c != EmojiPresentationSelector) {
        return width | MarkBit;
    }
    return 0;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

LoneSequences MakeLoneSequences(Count count, bool ambiguousWide) {
    LoneSequences tables;
    for (char32_t c = '!'; c <= '~'; ++c) {
        tables.entries[c] = 2;
    }
    tables.entries[' '] = 2 | BlankBit;
    // Surrogates are not code points that UTF-8 may encode: their entries stay 0.
    for (char32_t c = 0x80; c < tables.entries.size(); ++c) {
        tables.entries[c] = IsSurrogate(c) ? 0 : EntryOf(c, count, ambiguousWide);
    }
    return tables;
}

}  // namespace

const LoneSequences& LoneSequencesFor(Count count, bool ambiguousWide) {
    if (count == Count::Characters) {
        static const LoneSequences characters = MakeLoneSequences(Count::Characters, false);
        return characters;
    }
    if (ambiguousWide) {
        static const LoneSequences wide = MakeLoneSequences(Count::Columns, true);
        return wide;
    }
    static const LoneSequences narrow = MakeLoneSequences(Count::Columns, false);
    return narrow;
}

}  // namespace foldwright

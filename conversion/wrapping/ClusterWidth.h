#pragma once

#include <cstdint>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/EmojiPresentationBase.h"

namespace foldwright {

inline constexpr char32_t Tab = 0x09;
inline constexpr char32_t ZeroWidthJoiner = 0x200D;
inline constexpr char32_t EmojiPresentationSelector = 0xFE0F;

// The columns of a code point other than TAB, whose width depends on where it stands.
inline unsigned CodePointWidth(unicode::CharacterProperties properties, bool ambiguousWide) {
    switch (properties.width()) {
        case unicode::WidthClass::Zero:
            return 0;
        case unicode::WidthClass::Two:
            return 2;
        case unicode::WidthClass::Ambiguous:
            return ambiguousWide ? 2 : 1;
        case unicode::WidthClass::One:
            break;
    }
    return 1;
}

// The columns of a grapheme cluster, given its code points one after the other: the sum of
// theirs, except that the emoji that a terminal shows as one picture take two whatever their
// parts: a ZWJ sequence of pictographs (GB11 joined them), an emoji with a skin tone, a flag
// (two regional indicators), and a base with the emoji presentation selector that
// emoji-variation-sequences lists.
class ClusterWidth {
public:
    void start(char32_t c, unicode::CharacterProperties properties, unsigned width) {
        sum_ = width;
        first_ = c;
        firstPictographic_ = properties.extendedPictographic();
        firstRegionalIndicator_ =
            properties.graphemeBreak() == unicode::GraphemeBreak::RegionalIndicator;
        previousZwj_ = false;
        count_ = 1;
        picture_ = false;
    }
    void add(char32_t c, unicode::CharacterProperties properties, unsigned width) {
        sum_ += width;
        if (count_ == 1) {
            picture_ =
                (firstRegionalIndicator_ &&
                 properties.graphemeBreak() == unicode::GraphemeBreak::RegionalIndicator) ||
                (c == EmojiPresentationSelector && unicode::HasEmojiPresentationSequence(first_));
        }
        picture_ = picture_ || (previousZwj_ && properties.extendedPictographic()) ||
                   (firstPictographic_ && properties.emojiModifier());
        previousZwj_ = c == ZeroWidthJoiner;
        count_ = 2;  // only whether there are more than one matters
    }
    std::uint64_t columns() const { return picture_ ? 2 : sum_; }

private:
    std::uint64_t sum_ = 0;
    char32_t first_ = 0;
    bool firstPictographic_ = false;
    bool firstRegionalIndicator_ = false;
    bool previousZwj_ = false;
    unsigned count_ = 0;
    bool picture_ = false;
};

}  // namespace foldwright

#include "conversion/wrapping/LoneSequences.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/wrapping/ClusterWidth.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/Utf8.h"

namespace foldwright {
namespace {

// What decoding and the property tables say of the sequence: lone, or a mark that changes
// nothing of the cluster it joins but its width (which a cluster of it after a letter shows),
// and its width; or neither.
LoneSequence Decoded(const std::string& bytes, bool wide) {
    const std::size_t length = CharLength(bytes.data(), bytes.data() + bytes.size());
    if (length < 2) {
        return {true, 0, 0, false};
    }
    const char32_t c = CodePoint(bytes.substr(0, length));
    const auto properties = unicode::PropertiesOf(c);
    const unsigned width = CodePointWidth(properties, wide);
    if (properties.graphemeBreak() == unicode::GraphemeBreak::Other &&
        !properties.extendedPictographic()) {
        return {true, length, width, false};
    }
    if (properties.graphemeBreak() != unicode::GraphemeBreak::Extend) {
        return {true, 0, 0, false};
    }
    ClusterWidth cluster;
    cluster.start('a', unicode::PropertiesOf('a'), 1);
    cluster.add(c, properties, width);
    ClusterWidth afterPictograph;  // a skin tone makes a picture of a pictograph
    afterPictograph.start(0x1F466, unicode::PropertiesOf(0x1F466), 2);
    afterPictograph.add(c, properties, width);
    ClusterWidth afterEmojiBase;  // U+FE0F of a base of an emoji sequence
    afterEmojiBase.start('#', unicode::PropertiesOf('#'), 1);
    afterEmojiBase.add(c, properties, width);
    if (cluster.columns() != 1 + width || afterPictograph.columns() != 2 + width ||
        afterEmojiBase.columns() != 1 + width) {
        return {true, 0, 0, false};
    }
    return {true, length, width, true};
}

// Every sequence of a lead byte and continuation bytes of two or three bytes, overlong forms
// and surrogates among them: what the tables tell is what decoding tells.
TEST(LoneSequences, TellWhatDecodingTellsOfEveryTwoAndThreeByteSequence) {
    for (const bool wide : {false, true}) {
        const LoneSequences& tables = LoneSequencesFor(wide);
        for (unsigned lead = 0xC0; lead <= 0xEF; ++lead) {
            for (unsigned second = 0x80; second <= 0xBF; ++second) {
                for (unsigned third = 0x80; third <= (lead >= 0xE0 ? 0xBFu : 0x80u); ++third) {
                    // A fourth byte, ASCII, as the wrapper always has one buffered.
                    const std::string bytes{static_cast<char>(lead), static_cast<char>(second),
                                            static_cast<char>(third), 'x'};
                    const LoneSequence told = LoneSequenceAt(tables, bytes.data());
                    const LoneSequence decoded = Decoded(bytes, wide);
                    ASSERT_TRUE(told.told) << std::hex << lead << " " << second << " " << third;
                    ASSERT_EQ(told.length, decoded.length)
                        << std::hex << lead << " " << second << " " << third;
                    ASSERT_EQ(told.columns, decoded.columns)
                        << std::hex << lead << " " << second << " " << third;
                    ASSERT_EQ(told.mark, decoded.mark)
                        << std::hex << lead << " " << second << " " << third;
                }
            }
        }
    }
}

}  // namespace
}  // namespace foldwright

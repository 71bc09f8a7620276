#include "conversion/wrapping/LoneSequences.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/wrapping/ClusterWidth.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/Utf8.h"

namespace foldwright {
namespace {

// What decoding and the property tables say of the sequence: lone, or a mark that changes
// nothing of the cluster it joins but its width (which a cluster of it after a letter shows),
// and its width; or neither.
LoneSequence Decoded(const std::string& bytes, Count count, bool wide) {
    const std::size_t length = CharLength(bytes.data(), bytes.data() + bytes.size());
    if (length < 2) {
        return {0, 0, false, false, 0};
    }
    const char32_t c = CodePoint(bytes.substr(0, length));
    if (count == Count::Characters) {
        return {length, 1, false, false, c};
    }
    const auto properties = unicode::PropertiesOf(c);
    const unsigned width = CodePointWidth(properties, wide);
    const auto lone = properties.graphemeBreak();
    if ((lone == unicode::GraphemeBreak::Other && !properties.extendedPictographic()) ||
        lone == unicode::GraphemeBreak::LV || lone == unicode::GraphemeBreak::LVT) {
        return {length, width, false, false, c};
    }
    if (properties.graphemeBreak() != unicode::GraphemeBreak::Extend) {
        return {0, 0, false, false, 0};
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
        return {0, 0, false, false, 0};
    }
    return {length, width, true, false, c};
}

// Every sequence of a lead byte and continuation bytes of two or three bytes, overlong forms
// and surrogates among them: what the tables tell is what decoding tells, for each way of
// measuring.
TEST(LoneSequences, TellWhatDecodingTellsOfEveryTwoAndThreeByteSequence) {
    const std::pair<Count, bool> ways[] = {
        {Count::Columns, false}, {Count::Columns, true}, {Count::Characters, false}};
    for (const auto& [count, wide] : ways) {
        const LoneSequences& tables = LoneSequencesFor(count, wide);
        for (unsigned lead = 0xC0; lead <= 0xEF; ++lead) {
            for (unsigned second = 0x80; second <= 0xBF; ++second) {
                for (unsigned third = 0x80; third <= (lead >= 0xE0 ? 0xBFu : 0x80u); ++third) {
                    // A fourth byte, ASCII, as the wrapper always has one buffered.
                    const std::string bytes{static_cast<char>(lead), static_cast<char>(second),
                                            static_cast<char>(third), 'x'};
                    const LoneSequence told = LoneSequenceAt(tables, bytes.data());
                    const LoneSequence decoded = Decoded(bytes, count, wide);
                    ASSERT_EQ(told.length, decoded.length)
                        << std::hex << lead << " " << second << " " << third;
                    ASSERT_EQ(told.columns, decoded.columns)
                        << std::hex << lead << " " << second << " " << third;
                    ASSERT_EQ(told.mark, decoded.mark)
                        << std::hex << lead << " " << second << " " << third;
                    if (told.length != 0) {
                        ASSERT_EQ(told.code, decoded.code)
                            << std::hex << lead << " " << second << " " << third;
                    }
                }
            }
        }
    }
}

// ASCII: a printable character is lone and a column wide, the blank too and a blank, and every
// other byte (a tab, a control, a line end) is none, whatever the measure.
TEST(LoneSequences, TellPrintableAsciiAndTheBlank) {
    for (const Count count : {Count::Columns, Count::Characters}) {
        const LoneSequences& tables = LoneSequencesFor(count, false);
        for (unsigned c = 0; c < 0x80; ++c) {
            const std::string bytes{static_cast<char>(c), 'x', 'x'};
            const LoneSequence told = LoneSequenceAt(tables, bytes.data());
            const bool printable = c >= ' ' && c < 0x7F;
            EXPECT_EQ(told.length, printable ? 1u : 0u) << c;
            EXPECT_EQ(told.columns, printable ? 1u : 0u) << c;
            EXPECT_FALSE(told.mark) << c;
            EXPECT_EQ(told.blank, c == ' ') << c;
        }
    }
}

}  // namespace
}  // namespace foldwright

/*
 * Checks how UTF-8 bytes are divided into characters: the length of a single character, the place
 * reached after a given number of them, and how far a text stays valid. Tables of byte strings
 * drive the first and last checks, each case pairing its input with the expected number of bytes.
 * The counting functions run over longer mixed text, and AdvanceChars serves there as the
 * reference for where AdvanceValidChars must stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "conversion/Utf8.h"

namespace foldwright {
namespace {

struct LengthCase {
    std::string bytes;
    std::size_t length;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; a failing case then shows its bytes escaped.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class CharLengthCases : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CharLengthCases, CountsAValidSequenceWholeAndAStrayByteAlone) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(CharLength(bytes.data(), bytes.data() + bytes.size()), GetParam().length);
}

// The NUL case is built with a count because a "\0" literal would convert to an empty string. In
// the last two cases a space or CR stands where a continuation byte is due, so the lead byte
// counts alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CharLengthCases,
    ::testing::Values(
        LengthCase{"a", 1}, LengthCase{std::string(1, '\0'), 1}, LengthCase{"\xC2\x80", 2},
        LengthCase{"\xDF\xBF", 2}, LengthCase{"\xE0\xA0\x80", 3}, LengthCase{"\xEF\xBF\xBF", 3},
        LengthCase{"\xED\x9F\xBF", 3}, LengthCase{"\xF0\x90\x80\x80", 4},
        LengthCase{"\xF4\x8F\xBF\xBF", 4},
        // overlong forms, surrogates, past U+10FFFF, stray and cut-off bytes
        LengthCase{"\xC0\x80", 1}, LengthCase{"\xC1\xBF", 1}, LengthCase{"\xE0\x9F\xBF", 1},
        LengthCase{"\xF0\x8F\xBF\xBF", 1}, LengthCase{"\xED\xA0\x80", 1},
        LengthCase{"\xED\xBF\xBF", 1}, LengthCase{"\xF4\x90\x80\x80", 1},
        LengthCase{"\xF5\x80\x80\x80", 1}, LengthCase{"\x80", 1}, LengthCase{"\xBF", 1},
        LengthCase{"\xFF", 1}, LengthCase{"\xC3", 1}, LengthCase{"\xE4\xB8", 1},
        LengthCase{"\xF0\x9F\x98", 1}, LengthCase{"\xC3 ", 1}, LengthCase{"\xE4\xB8\r", 1}));

TEST(AdvanceChars, StopsAfterTheGivenNumberOfCharacters) {
    // 19 characters in 23 bytes: 18 characters take 10 + 2 + 6 + 4 = 22 bytes, which leaves only
    // the q.
    const std::string text = "abcdefghij\xC3\xA9klmnop\xF0\x9F\x98\x80q";
    const char* begin = text.data();
    const char* end = begin + text.size();
    EXPECT_EQ(AdvanceChars(begin, end, 10).end, begin + 10);
    EXPECT_EQ(AdvanceChars(begin, end, 11).end, begin + 12);
    EXPECT_EQ(AdvanceChars(begin, end, 18).end, begin + 22);
    // Asking for more than there is stops at the end, and the count tells how many were passed.
    const CharSpan all = AdvanceChars(begin, end, 100);
    EXPECT_EQ(all.end, end);
    EXPECT_EQ(all.count, 19u);
}

struct ValidPrefixCase {
    std::string bytes;
    std::size_t validLength;
};

void PrintTo(const ValidPrefixCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class ValidUtf8LengthCases : public ::testing::TestWithParam<ValidPrefixCase> {};

// Long enough to be judged a block at a time, with the fault before, inside and after a block.
const std::string Cyrillic40 = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        // Two bytes a character, so the whole string is 80 bytes.
        text += "\xD0\xB6";
    }
    return text;
}();

TEST_P(ValidUtf8LengthCases, StopsBeforeTheFirstByteThatIsACharacterOnItsOwn) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(ValidUtf8Length(bytes.data(), bytes.data() + bytes.size()), GetParam().validLength);
}

// Cutting at 37 bytes splits the nineteenth character, so the valid part ends at 36, before its
// lead byte and not at the \xFF.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, ValidUtf8LengthCases,
    ::testing::Values(ValidPrefixCase{"", 0}, ValidPrefixCase{"plain ascii", 11},
                      ValidPrefixCase{"a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", 10},
                      ValidPrefixCase{"ab\x80", 2}, ValidPrefixCase{"ab\xE4\xB8", 2},
                      ValidPrefixCase{"\xED\xA0\x80z", 0}, ValidPrefixCase{Cyrillic40, 80},
                      ValidPrefixCase{"\xC0" + Cyrillic40, 0},
                      ValidPrefixCase{Cyrillic40 + "\xF4\x90\x80\x80", 80},
                      ValidPrefixCase{Cyrillic40 + "\xE0\x80\x80" + Cyrillic40, 80},
                      ValidPrefixCase{Cyrillic40.substr(0, 37) + "\xFF" + Cyrillic40, 36},
                      ValidPrefixCase{Cyrillic40 + Cyrillic40 + "\xE4", 160}));

TEST(AdvanceValidChars, CountsEveryByteButContinuationBytesAsACharacter) {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80";  // 4 characters, 10 bytes
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    // 37 characters are nine rounds and an "a", 91 bytes; 120 is the whole text and 500 goes past
    // it.
    for (std::size_t chars : {0u, 1u, 2u, 3u, 4u, 37u, 64u, 119u, 120u, 500u}) {
        const CharSpan span = AdvanceValidChars(begin, end, chars);
        EXPECT_EQ(span.count, std::min<std::size_t>(chars, 120)) << chars;
        EXPECT_EQ(span.end, AdvanceChars(begin, end, chars).end) << chars;
    }
}

}  // namespace
}  // namespace foldwright

/*
 * Pins down CharLength, which is given a start and an end pointer, at the edges of valid UTF-8.
 * Each row pairs bytes with the length expected at their start: the whole sequence when it is
 * valid, 1 when it is not, so a caller can step over a bad byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "conversion/wrapping/Utf8.h"

namespace foldwright {
namespace {

struct LengthCase {
    std::string bytes;
    std::size_t length;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// LengthCase.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.bytes);
}

class CharLengthCases : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CharLengthCases, CountsAValidSequenceWholeAndAStrayByteAlone) {
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(CharLength(bytes.data(), bytes.data() + bytes.size()), GetParam().length);
}

// The NUL row needs the count constructor, because a plain literal would give an empty string.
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

}  // namespace
}  // namespace foldwright

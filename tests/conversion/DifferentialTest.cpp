#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/ReferenceWrap.h"
#include "tests/support/WrapInMemory.h"

namespace foldwright {
namespace {

// Pieces that random sources are made of: plain letters and blanks, every kind of terminator,
// valid characters of each length, and bytes that are not valid UTF-8.
// clang-format off
const std::vector<std::string> Pieces = {
    "a", "b", "word", " ", " ", " ", "  ", "\r\n", "\n", "\r", "\t",
    "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
    "\x80", "\xC3", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xFF",
    std::string(1, '\0'), "\x1A", "\xEF\xBB\xBF",
    // the edges of the ranges that the second byte after E0, ED, F0 and F4 must keep
    "\xE0\xA4\x85", "\xE0\x9F\xBF", "\xED\x95\x9C", "\xED\x9F\xBF",
    "\xF0\x90\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF",
    // runs of valid multi-byte text, long enough for block-wise counting
    "\xD0\xBB\xD0\xB5\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F\xD0\xBB\xD0\xB5\xD1\x81\xD0\xBD\xD0\xB0",
    "\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2",
};
// clang-format on

std::string RandomSource(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> piece(0, Pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string source = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    for (int i = length(random); i > 0; --i) {
        source += Pieces[piece(random)];
    }
    return source;
}

// The streaming code must agree with the literal model on every source, whatever the block size
// and however the reads are split, so that characters, blanks and CR LF pairs that straddle the
// edges of blocks are handled like any others.
TEST(WrapLinesDifferential, AgreesWithTheModelOnRandomSources) {
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> width(-3, 14);
    std::uniform_int_distribution<std::size_t> block(1, 17);
    std::uniform_int_distribution<std::size_t> read(1, 7);
    for (int round = 0; round < 20000; ++round) {
        const std::string source = RandomSource(random);
        const int w = width(random);
        const std::size_t blockSize = block(random);
        const std::size_t maxRead = read(random);
        const auto expected = testing::ReferenceWrap(source, w);
        const auto actual =
            testing::WrapInMemory(source, static_cast<LineWidth>(w), blockSize, maxRead);
        ASSERT_EQ(actual.output, expected.output)
            << "width " << w << ", block " << blockSize << ", read " << maxRead << ", source "
            << ::testing::PrintToString(source);
        ASSERT_EQ(actual.overlongLines, expected.overlongLines)
            << "width " << w << ", source " << ::testing::PrintToString(source);
    }
}

// Long lines of real words at the usual widths, where the fast paths do most of the work.
TEST(WrapLinesDifferential, AgreesWithTheModelOnLongParagraphs) {
    std::mt19937 random(7);
    const std::vector<std::string> words = {"a",
                                            "to",
                                            "the",
                                            "quick",
                                            "brown",
                                            "\xD0\xBB\xD0\xB5\xD1\x81",
                                            "\xE6\xBC\xA2\xE5\xAD\x97",
                                            "extraordinarily",
                                            "x"};
    for (const int w : {1, 20, 70, 79, 200}) {
        std::string source;
        for (int line = 0; line < 50; ++line) {
            for (std::size_t n = random() % 400; n > 0; --n) {
                source += words[random() % words.size()];
                source += random() % 10 == 0 ? "  " : " ";
            }
            source += line % 3 == 0 ? "\r\n" : "\n";
        }
        for (const std::size_t blockSize :
             {std::size_t{64}, std::size_t{4096}, std::size_t{1} << 20}) {
            const auto actual = testing::WrapInMemory(source, static_cast<LineWidth>(w), blockSize);
            const auto expected = testing::ReferenceWrap(source, w);
            ASSERT_EQ(actual.output, expected.output) << "width " << w << ", block " << blockSize;
            ASSERT_EQ(actual.overlongLines, expected.overlongLines) << "width " << w;
        }
    }
}

}  // namespace
}  // namespace foldwright

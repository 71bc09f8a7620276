#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conversion/wrapping/BlockClassifier.h"
#include "tests/support/ClassifierPaths.h"
#include "tests/support/ReferenceWrap.h"

namespace foldwright {
namespace {

struct Bits {
    std::vector<bool> starts, blanks, ends, crs;
};

// The classes of `bytes` as the model sees them: each character of the literal decoding starts
// where its first byte is.
Bits ExpectedBits(const std::string& bytes) {
    Bits bits;
    for (const std::string& character : testing::ReferenceCharacters(bytes)) {
        bits.starts.push_back(true);
        bits.starts.resize(bits.starts.size() + character.size() - 1, false);
    }
    for (const char c : bytes) {
        bits.blanks.push_back(c == ' ');
        bits.ends.push_back(c == '\r' || c == '\n');
        bits.crs.push_back(c == '\r');
    }
    return bits;
}

// Classifies `bytes` in calls of `wordsPerCall` words each, the carry passed from call to call;
// zeros after the bytes make them whole words with their lookahead.
Bits ClassifiedBits(ClassifierPath path, std::string bytes, std::size_t wordsPerCall) {
    const std::size_t words = bytes.size() / ClassWordBytes + 1;
    bytes.resize(words * ClassWordBytes + ClassifyLookahead, '\0');
    std::vector<WordClasses> classes(words);
    ClassifierCarry carry;
    for (std::size_t word = 0; word < words; word += wordsPerCall) {
        ClassifyWords(path, bytes.data() + word * ClassWordBytes,
                      std::min(wordsPerCall, words - word), classes.data() + word, carry);
    }
    Bits bits;
    for (std::size_t i = 0; i < bytes.size() - ClassifyLookahead; ++i) {
        const WordClasses& word = classes[i / ClassWordBytes];
        const std::uint64_t bit = std::uint64_t{1} << (i % ClassWordBytes);
        bits.starts.push_back((word.starts & bit) != 0);
        bits.blanks.push_back((word.blanks & bit) != 0);
        bits.ends.push_back((word.ends & bit) != 0);
        bits.crs.push_back((word.crs & bit) != 0);
    }
    return bits;
}

void ExpectSameClasses(const std::string& bytes, std::size_t wordsPerCall) {
    const Bits expected = ExpectedBits(bytes);
    for (const ClassifierPath path : testing::ClassifierPaths()) {
        Bits actual = ClassifiedBits(path, bytes, wordsPerCall);
        actual.starts.resize(bytes.size());
        actual.blanks.resize(bytes.size());
        actual.ends.resize(bytes.size());
        actual.crs.resize(bytes.size());
        ASSERT_EQ(actual.starts, expected.starts)
            << testing::NameOf(path) << " path, bytes " << ::testing::PrintToString(bytes);
        ASSERT_EQ(actual.blanks, expected.blanks) << testing::NameOf(path) << " path";
        ASSERT_EQ(actual.ends, expected.ends) << testing::NameOf(path) << " path";
        ASSERT_EQ(actual.crs, expected.crs) << testing::NameOf(path) << " path";
    }
}

// Valid sequences at the edges of their ranges, and every kind of byte that is a character of
// its own: overlong forms, surrogates, code points past U+10FFFF, bytes that are never valid,
// stray continuation bytes and sequences cut off by another byte or by the end.
// clang-format off
const std::vector<std::string> Sequences = {
    "a", std::string(1, '\0'), " ", "\r", "\n", "\r\n", "\t",
    "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80",
    "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF1\x80\x80\x80",
    "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
    "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xFE", "\x80", "\xBF", "\xC3", "\xE4\xB8",
    "\xF0\x9F\x98", "\xC3 ", "\xE4\xB8\r", "\xF0\x9F\x98\n", "\xEF\xBB\xBF",
};
// clang-format on

// Each sequence at every offset of a word, so that it meets the word's edge with each of its
// bytes, between ASCII and between valid two-byte characters.
TEST(ClassifyWords, MarksCharacterStartsBlanksAndEndsAtEveryOffset) {
    for (const std::string& sequence : Sequences) {
        for (const std::string filler : {"x", "\xD0\xB6"}) {
            for (std::size_t offset = 0; offset < 2 * ClassWordBytes; ++offset) {
                std::string bytes;
                while (bytes.size() < offset) {
                    bytes += filler;
                }
                bytes += sequence + filler + "y";
                ExpectSameClasses(bytes, 1);
                // and the same ending at the end of the bytes, where zeros follow
                ExpectSameClasses(bytes.substr(0, bytes.size() - filler.size() - 1), 1);
            }
        }
    }
}

// Random mixes of the sequences, classified in calls of different sizes: the carry between
// calls must give the same classes as one call.
TEST(ClassifyWords, CarriesSequencesAcrossCalls) {
    std::mt19937 random(1220);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (std::size_t n = random() % 120; n > 0; --n) {
            bytes += Sequences[random() % Sequences.size()];
        }
        ExpectSameClasses(bytes, 1 + random() % 4);
    }
}

// A processor's extensions not found would leave their paths untested, not failing: every x86
// processor that runs these tests has SSE2, and the paths are chosen widest first.
TEST(ClassifierPaths, AreThoseOfThisProcessorWidestFirst) {
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_TRUE(CanRun(ClassifierPath::Sse2));
#endif
    EXPECT_TRUE(CanRun(ClassifierPath::Portable));
    EXPECT_EQ(FastestClassifierPath(), testing::ClassifierPaths().back());
}

}  // namespace
}  // namespace foldwright

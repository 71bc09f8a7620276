// The portable classifier: eight bytes at a time in a 64-bit word, and the exact per-character
// rule for the bytes of words that are not all ASCII. It needs no vector unit: the 32-bit
// Windows build runs it on processors without SSE2.
#include <bit>
#include <cstring>

#include "conversion/wrapping/Utf8.h"
#include "conversion/wrapping/classifier/ClassifierSteps.h"
#include "conversion/wrapping/classifier/Classifiers.h"

namespace foldwright::classifier {
namespace {

constexpr std::uint64_t LowBits = 0x0101010101010101u;
constexpr std::uint64_t HighBits = 0x8080808080808080u;

// Eight bytes as one word, the first byte lowest.
std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The high bit of each byte of `word` that equals `byte`, exactly: no carry crosses a byte.
std::uint64_t EqualBytes(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (LowBits * byte);
    return ~(((x & ~HighBits) + ~HighBits) | x) & HighBits;
}

// The high bits of the eight bytes as eight bits: each lands on its own bit of the top byte,
// with no carries.
std::uint64_t GatherHighBits(std::uint64_t highBits) {
    return (highBits * 0x0002040810204081u) >> 56;
}

// The lead bytes of the valid sequences of two or more, three or more and four bytes, by
// CharLength; the three bytes after the word are readable.
void FindLeadsByCharacter(const char* p, std::uint64_t& twoOrMore, std::uint64_t& threeOrMore,
                          std::uint64_t& four) {
    twoOrMore = threeOrMore = four = 0;
    for (unsigned i = 0; i < ClassWordBytes; ++i) {
        if (static_cast<unsigned char>(p[i]) < 0xC2) {
            continue;
        }
        const std::size_t length = CharLength(p + i, p + i + 4);
        const std::uint64_t bit = std::uint64_t{1} << i;
        twoOrMore |= length >= 2 ? bit : 0;
        threeOrMore |= length >= 3 ? bit : 0;
        four |= length == 4 ? bit : 0;
    }
}

}  // namespace

void ClassifyPortable(const char* p, std::size_t words, WordClasses* out, ClassifierCarry& carry) {
    std::uint64_t continuations = carry.continuations;
    for (std::size_t i = 0; i < words; ++i, p += ClassWordBytes) {
        std::uint64_t blanks = 0;
        std::uint64_t crs = 0;
        std::uint64_t lfs = 0;
        std::uint64_t high = 0;
        for (unsigned k = 0; k < ClassWordBytes / 8; ++k) {
            const std::uint64_t word = LoadWord(p + 8 * k);
            blanks |= GatherHighBits(EqualBytes(word, ' ')) << (8 * k);
            crs |= GatherHighBits(EqualBytes(word, '\r')) << (8 * k);
            lfs |= GatherHighBits(EqualBytes(word, '\n')) << (8 * k);
            high |= word & HighBits;
        }
        WordClasses& classes = out[i];
        classes.blanks = blanks;
        classes.crs = crs;
        classes.ends = crs | lfs;
        if (high == 0) {
            classes.starts = ~std::uint64_t{0};
            continuations = 0;
            continue;
        }
        std::uint64_t twoOrMore;
        std::uint64_t threeOrMore;
        std::uint64_t four;
        FindLeadsByCharacter(p, twoOrMore, threeOrMore, four);
        classes.starts = CharacterStarts(twoOrMore, threeOrMore, four, continuations);
    }
    carry.continuations = continuations;
}

}  // namespace foldwright::classifier

#include "conversion/BlockClassifier.h"

#include <bit>
#include <cstring>

#include "conversion/Utf8.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define FOLDWRIGHT_VECTOR_CLASSIFIER 1
#endif

namespace foldwright {

namespace {

// The character starts of a word from its valid lead bytes of sequences of two or more, three
// or more and four bytes, and `continuations` from the word before: a lead makes the next one,
// two or three bytes continuation bytes of its character. Those past the word are left in
// `continuations` for the next.
std::uint64_t CharacterStarts(std::uint64_t twoOrMore, std::uint64_t threeOrMore,
                              std::uint64_t four, std::uint64_t& continuations) {
    const std::uint64_t starts = ~(continuations | twoOrMore << 1 | threeOrMore << 2 | four << 3);
    continuations = twoOrMore >> 63 | threeOrMore >> 62 | four >> 61;
    return starts;
}

// The portable path: eight bytes at a time in a 64-bit word, and the exact per-character rule
// for the bytes of words that are not all ASCII.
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

#ifdef FOLDWRIGHT_VECTOR_CLASSIFIER
// 32 bytes judged at once, as signed bytes. The operators on it become AVX2 instructions in
// the one function built for AVX2, into which everything here that works on them is inlined.
// A comparison gives -1 in each byte where it holds and 0 elsewhere.
constexpr std::size_t HalfBytes = 32;
using Bytes = std::int8_t __attribute__((vector_size(HalfBytes)));

// Vectors are passed by reference: a vector passed or returned by value would be passed
// differently by code built with vector instructions and without.
[[gnu::always_inline]] inline void Load(const char* p, Bytes& bytes) {
    std::memcpy(&bytes, p, sizeof bytes);
}

// Bytes as signed values: ASCII is 0 to 127, 80 to BF (continuation bytes) are -128 to -65,
// C0 to FF are -64 to -1.
constexpr std::int8_t Signed(unsigned byte) {
    return static_cast<std::int8_t>(byte >= 0x80 ? static_cast<int>(byte) - 0x100
                                                 : static_cast<int>(byte));
}

// Marks the bytes of 32 that begin a complete and valid sequence of two or more, three or more,
// and four bytes: a lead byte whose continuation bytes all follow, its second byte in the range
// that excludes overlong forms (after E0, F0), surrogates (after ED) and code points past
// U+10FFFF (after F4). C0, C1 and F5 to FF lead nothing.
struct Leads {
    Bytes twoOrMore;
    Bytes threeOrMore;
    Bytes four;
};

[[gnu::always_inline]] inline void FindLeads(const char* p, Leads& leads) {
    Bytes b;
    Bytes n1;
    Bytes n2;
    Bytes n3;
    Load(p, b);
    Load(p + 1, n1);
    Load(p + 2, n2);
    Load(p + 3, n3);
    const Bytes c1 = n1 < Signed(0xC0);
    const Bytes c2 = n2 < Signed(0xC0);
    const Bytes c3 = n3 < Signed(0xC0);
    const Bytes two = (b >= Signed(0xC2)) & (b <= Signed(0xDF)) & c1;
    const Bytes badThreeSecond =
        ((b == Signed(0xE0)) & (n1 < Signed(0xA0))) | ((b == Signed(0xED)) & (n1 > Signed(0x9F)));
    const Bytes three = (b >= Signed(0xE0)) & (b <= Signed(0xEF)) & c1 & c2 & ~badThreeSecond;
    const Bytes badFourSecond =
        ((b == Signed(0xF0)) & (n1 < Signed(0x90))) | ((b == Signed(0xF4)) & (n1 > Signed(0x8F)));
    const Bytes four = (b >= Signed(0xF0)) & (b <= Signed(0xF4)) & c1 & c2 & c3 & ~badFourSecond;
    leads.twoOrMore = two | three | four;
    leads.threeOrMore = three | four;
    leads.four = four;
}

// The high bits of the bytes of `low` and `high` as one mask.
[[gnu::target("avx2")]] std::uint64_t Mask64(const Bytes& low, const Bytes& high) {
    __m256i lowVector;
    __m256i highVector;
    std::memcpy(&lowVector, &low, sizeof lowVector);
    std::memcpy(&highVector, &high, sizeof highVector);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lowVector)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(highVector))} << 32;
}

[[gnu::target("avx2")]] void ClassifyVector(const char* p, std::size_t words, WordClasses* out,
                                            ClassifierCarry& carry) {
    std::uint64_t continuations = carry.continuations;
    for (std::size_t i = 0; i < words; ++i, p += ClassWordBytes) {
        Bytes low;
        Bytes high;
        Load(p, low);
        Load(p + HalfBytes, high);
        WordClasses& classes = out[i];
        classes.blanks = Mask64(low == ' ', high == ' ');
        classes.crs = Mask64(low == '\r', high == '\r');
        classes.ends = classes.crs | Mask64(low == '\n', high == '\n');
        if (Mask64(low, high) == 0) {
            // ASCII: no continuation byte, so none of a sequence from the word before either.
            classes.starts = ~std::uint64_t{0};
            continuations = 0;
            continue;
        }
        Leads first;
        Leads second;
        FindLeads(p, first);
        FindLeads(p + HalfBytes, second);
        classes.starts = CharacterStarts(Mask64(first.twoOrMore, second.twoOrMore),
                                         Mask64(first.threeOrMore, second.threeOrMore),
                                         Mask64(first.four, second.four), continuations);
    }
    carry.continuations = continuations;
}
#endif

}  // namespace

bool CanRun(ClassifierPath path) {
#ifdef FOLDWRIGHT_VECTOR_CLASSIFIER
    static const bool hasVectors = __builtin_cpu_supports("avx2");
    return path == ClassifierPath::Portable || hasVectors;
#else
    return path == ClassifierPath::Portable;
#endif
}

ClassifierPath FastestClassifierPath() {
    return CanRun(ClassifierPath::Vector) ? ClassifierPath::Vector : ClassifierPath::Portable;
}

void ClassifyWords(ClassifierPath path, const char* bytes, std::size_t words, WordClasses* out,
                   ClassifierCarry& carry) {
#ifdef FOLDWRIGHT_VECTOR_CLASSIFIER
    if (path == ClassifierPath::Vector) {
        ClassifyVector(bytes, words, out, carry);
        return;
    }
#else
    static_cast<void>(path);  // the portable path is the only one here
#endif
    ClassifyPortable(bytes, words, out, carry);
}

}  // namespace foldwright

#include "conversion/BlockClassifier.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define FOLDWRIGHT_VECTOR_CLASSIFIER 1
#endif

namespace foldwright {

namespace {

// 32 bytes judged at once, as signed bytes: GCC and Clang turn the operators on it into vector
// instructions, and into plain code where the processor has none. A comparison gives -1 in
// each byte where it holds and 0 elsewhere.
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

// One bit per byte from the high bit of each byte, the first byte lowest.
struct PortableBits {
    static std::uint32_t of(const Bytes& marks) {
        std::uint64_t words[HalfBytes / sizeof(std::uint64_t)];
        std::memcpy(words, &marks, sizeof words);
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < HalfBytes / sizeof(std::uint64_t); ++i) {
            std::uint64_t word = words[i];
            if constexpr (std::endian::native == std::endian::big) {
                word = __builtin_bswap64(word);
            }
            // Every high bit lands on its own bit of the top byte, with no carries.
            const std::uint64_t gathered =
                ((word & 0x8080808080808080u) * 0x0002040810204081u) >> 56;
            bits |= static_cast<std::uint32_t>(gathered) << (8 * i);
        }
        return bits;
    }
};

#ifdef FOLDWRIGHT_VECTOR_CLASSIFIER
struct VectorBits {
    [[gnu::target("avx2")]] static std::uint32_t of(const Bytes& marks) {
        __m256i vector;
        std::memcpy(&vector, &marks, sizeof vector);
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(vector));
    }
};
#endif

template <typename Bits>
[[gnu::always_inline]] inline std::uint64_t Mask64(const Bytes& low, const Bytes& high) {
    return Bits::of(low) | std::uint64_t{Bits::of(high)} << 32;
}

// The words one after the other; the per-byte work is the same on both paths.
template <typename Bits>
[[gnu::always_inline]] inline void ClassifyWith(const char* p, std::size_t words, WordClasses* out,
                                                ClassifierCarry& carry) {
    std::uint64_t continuations = carry.continuations;
    for (std::size_t i = 0; i < words; ++i, p += ClassWordBytes) {
        Bytes low;
        Bytes high;
        Load(p, low);
        Load(p + HalfBytes, high);
        WordClasses& classes = out[i];
        classes.blanks = Mask64<Bits>(low == ' ', high == ' ');
        classes.crs = Mask64<Bits>(low == '\r', high == '\r');
        classes.ends = classes.crs | Mask64<Bits>(low == '\n', high == '\n');
        if (Mask64<Bits>(low, high) == 0) {
            // ASCII: no continuation byte, so none of a sequence from the word before either.
            classes.starts = ~std::uint64_t{0};
            continuations = 0;
            continue;
        }
        Leads first;
        Leads second;
        FindLeads(p, first);
        FindLeads(p + HalfBytes, second);
        const std::uint64_t twoOrMore = Mask64<Bits>(first.twoOrMore, second.twoOrMore);
        const std::uint64_t threeOrMore = Mask64<Bits>(first.threeOrMore, second.threeOrMore);
        const std::uint64_t four = Mask64<Bits>(first.four, second.four);
        // A valid lead makes the next one, two or three bytes continuation bytes of its
        // character; those past the word fall into the next.
        classes.starts = ~(continuations | twoOrMore << 1 | threeOrMore << 2 | four << 3);
        continuations = twoOrMore >> 63 | threeOrMore >> 62 | four >> 61;
    }
    carry.continuations = continuations;
}

void ClassifyPortable(const char* p, std::size_t words, WordClasses* out, ClassifierCarry& carry) {
    ClassifyWith<PortableBits>(p, words, out, carry);
}

#ifdef FOLDWRIGHT_VECTOR_CLASSIFIER
[[gnu::target("avx2")]] void ClassifyVector(const char* p, std::size_t words, WordClasses* out,
                                            ClassifierCarry& carry) {
    ClassifyWith<VectorBits>(p, words, out, carry);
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

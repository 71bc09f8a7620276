#pragma once

// The steps that the classifiers share. All of them have internal linkage, so that each
// classifier's file keeps its own copies, built as that file builds them: the linker cannot
// hand the portable classifier a copy of a step compiled into a vector classifier, which would
// stop on processors without those instructions. The vector steps are written for the vector
// type of signed bytes that an instruction set supplies; the one function of each file that is
// built for its instruction set (a target attribute, not a flag for the whole file) inlines
// them, and their operators become its instructions there.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conversion/wrapping/BlockClassifier.h"

namespace foldwright::classifier {
namespace {

// The character starts of a word from its valid lead bytes of sequences of two or more, three
// or more and four bytes, and `continuations` from the word before: a lead makes the next one,
// two or three bytes continuation bytes of its character. Those past the word are left in
// `continuations` for the next.
inline std::uint64_t CharacterStarts(std::uint64_t twoOrMore, std::uint64_t threeOrMore,
                                     std::uint64_t four, std::uint64_t& continuations) {
    const std::uint64_t starts = ~(continuations | twoOrMore << 1 | threeOrMore << 2 | four << 3);
    continuations = twoOrMore >> 63 | threeOrMore >> 62 | four >> 61;
    return starts;
}

// Vectors are passed by reference: a vector passed or returned by value would be passed
// differently by code built with vector instructions and without.
template <typename Bytes>
[[gnu::always_inline]] inline void Load(const char* p, Bytes& bytes) {
    std::memcpy(&bytes, p, sizeof bytes);
}

// Bytes as signed values: ASCII is 0 to 127, 80 to BF (continuation bytes) are -128 to -65,
// C0 to FF are -64 to -1. A comparison gives -1 in each byte where it holds and 0 elsewhere.
constexpr std::int8_t Signed(unsigned byte) {
    return static_cast<std::int8_t>(byte >= 0x80 ? static_cast<int>(byte) - 0x100
                                                 : static_cast<int>(byte));
}

// Marks the bytes of a vector that begin a complete and valid sequence of two or more, three or
// more, and four bytes: a lead byte whose continuation bytes all follow, its second byte in the
// range that excludes overlong forms (after E0, F0), surrogates (after ED) and code points past
// U+10FFFF (after F4). C0, C1 and F5 to FF lead nothing.
template <typename Bytes>
struct Leads {
    Bytes twoOrMore;
    Bytes threeOrMore;
    Bytes four;
};

template <typename Bytes>
[[gnu::always_inline]] inline void FindLeads(const char* p, Leads<Bytes>& leads) {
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

// The classes of 32 bytes, one bit per byte, the first byte lowest: half a word, so that a
// 32-bit processor builds them in its own registers.
struct HalfClasses {
    std::uint32_t blanks = 0;
    std::uint32_t crs = 0;
    std::uint32_t ends = 0;
    std::uint32_t high = 0;  // bytes of 80 to FF
};

inline constexpr std::size_t HalfBytes = ClassWordBytes / 2;

inline std::uint64_t Join(std::uint32_t low, std::uint32_t high) {
    return low | std::uint64_t{high} << 32;
}

// `Isa::Bits` gives the high bit of each byte of a vector of `Isa::Bytes` as a mask, the first
// byte lowest.
template <typename Isa>
[[gnu::always_inline]] inline void ClassifyHalf(const char* p, HalfClasses& half) {
    using Bytes = typename Isa::Bytes;
    Bytes any = {};
    for (unsigned at = 0; at < HalfBytes; at += sizeof(Bytes)) {
        Bytes bytes;
        Load(p + at, bytes);
        const Bytes crs = bytes == '\r';
        half.blanks |= Isa::Bits(bytes == ' ') << at;
        half.crs |= Isa::Bits(crs) << at;
        half.ends |= Isa::Bits(crs | (bytes == '\n')) << at;
        any |= bytes;
    }
    half.high = Isa::Bits(any);
}

// The valid lead bytes of 32 bytes, as `Leads` marks them.
struct HalfLeads {
    std::uint32_t twoOrMore = 0;
    std::uint32_t threeOrMore = 0;
    std::uint32_t four = 0;
};

template <typename Isa>
[[gnu::always_inline]] inline void FindHalfLeads(const char* p, HalfLeads& half) {
    using Bytes = typename Isa::Bytes;
    for (unsigned at = 0; at < HalfBytes; at += sizeof(Bytes)) {
        Leads<Bytes> leads;
        FindLeads(p + at, leads);
        half.twoOrMore |= Isa::Bits(leads.twoOrMore) << at;
        half.threeOrMore |= Isa::Bits(leads.threeOrMore) << at;
        half.four |= Isa::Bits(leads.four) << at;
    }
}

// The words one after the other, as vectors of `Isa::Bytes`.
template <typename Isa>
[[gnu::always_inline]] inline void ClassifyVectorWords(const char* p, std::size_t words,
                                                       WordClasses* out, ClassifierCarry& carry) {
    std::uint64_t continuations = carry.continuations;
    for (std::size_t i = 0; i < words; ++i, p += ClassWordBytes) {
        HalfClasses low;
        HalfClasses high;
        ClassifyHalf<Isa>(p, low);
        ClassifyHalf<Isa>(p + HalfBytes, high);
        WordClasses& classes = out[i];
        classes.blanks = Join(low.blanks, high.blanks);
        classes.crs = Join(low.crs, high.crs);
        classes.ends = Join(low.ends, high.ends);
        if ((low.high | high.high) == 0) {
            // ASCII: no continuation byte, so none of a sequence from the word before either.
            classes.starts = ~std::uint64_t{0};
            continuations = 0;
            continue;
        }
        HalfLeads lowLeads;
        HalfLeads highLeads;
        FindHalfLeads<Isa>(p, lowLeads);
        FindHalfLeads<Isa>(p + HalfBytes, highLeads);
        classes.starts = CharacterStarts(Join(lowLeads.twoOrMore, highLeads.twoOrMore),
                                         Join(lowLeads.threeOrMore, highLeads.threeOrMore),
                                         Join(lowLeads.four, highLeads.four), continuations);
    }
    carry.continuations = continuations;
}

}  // namespace
}  // namespace foldwright::classifier

#pragma once

#include <array>
#include <bit>
#include <cstdint>

#ifdef __x86_64__
#include <immintrin.h>
#endif

// The bits of a word of classes, one a byte, and two ways to count them and to find the one of a
// given rank; the wrapping steps are templates on the way (`Bits`).
namespace foldwright::wrapping {

inline constexpr std::uint64_t AllBits = ~std::uint64_t{0};

inline std::uint64_t BitsFrom(unsigned bit) {
    return AllBits << bit;
}

inline std::uint64_t BitsUpTo(unsigned bit) {
    return AllBits >> (63 - bit);
}

inline unsigned LowestBit(std::uint64_t x) {
    return static_cast<unsigned>(std::countr_zero(x));
}

inline unsigned HighestBit(std::uint64_t x) {
    return 63 - static_cast<unsigned>(std::countl_zero(x));
}

// Counting set bits and finding the one of a given rank, in plain arithmetic and a table, since
// the processors this code is built for need not have a counting instruction.
struct PortableBits {
    static constexpr std::uint64_t LowBits = 0x0101010101010101u;
    static constexpr std::uint64_t HighBits = 0x8080808080808080u;

    // The set bits in each byte of `x`, byte by byte.
    static std::uint64_t byteCounts(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555u);
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    }

    static unsigned count(std::uint64_t x) {
        return static_cast<unsigned>((byteCounts(x) * LowBits) >> 56);
    }

    // The position of each set bit of a byte, from the lowest: selectInByte[byte][rank].
    static constexpr auto selectInByte = [] {
        std::array<std::array<std::uint8_t, 8>, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned rank = 0;
            for (std::uint8_t bit = 0; bit < 8; ++bit) {
                if ((byte >> bit) & 1) {
                    table[byte][rank++] = bit;
                }
            }
        }
        return table;
    }();

    // The position of the set bit of `x` that has `rank` set bits below it (rank < count(x)),
    // without a loop: byte i of `upTo` counts the set bits of bytes 0 to i (at most 64, so that
    // no sum carries into the next byte), which finds the byte, and a table finds the bit in it.
    static unsigned select(std::uint64_t x, unsigned rank) {
        const std::uint64_t upTo = byteCounts(x) * LowBits;
        const std::uint64_t past = (upTo + (0x7F - std::uint64_t{rank}) * LowBits) & HighBits;
        const unsigned byte = static_cast<unsigned>(std::countr_zero(past)) / 8;
        const unsigned before = static_cast<unsigned>(((upTo << 8) >> (8 * byte)) & 0xFF);
        const unsigned bits = static_cast<unsigned>((x >> (8 * byte)) & 0xFF);
        return 8 * byte + selectInByte[bits][rank - before];
    }
};

#ifdef __x86_64__
// The same with POPCNT and BMI2's PDEP, inlined only into code built for them (CountingTarget),
// which runs only where the processor has them and runs PDEP fast (ProcessorFeatures).
// Functions built so carry "Counting" in their names, which tests/conversion/
// check-instruction-sets holds those instructions to.
#define FOLDWRIGHT_COUNTING_BITS
#define CountingTarget gnu::target("popcnt,bmi,bmi2")

struct CountingBits {
    [[CountingTarget]] static unsigned count(std::uint64_t x) {
        return static_cast<unsigned>(__builtin_popcountll(x));
    }
    // PDEP moves the one bit of 1 << rank to the place of the set bit of that rank in `x`.
    [[CountingTarget]] static unsigned select(std::uint64_t x, unsigned rank) {
        return static_cast<unsigned>(std::countr_zero(_pdep_u64(std::uint64_t{1} << rank, x)));
    }
};
#endif

}  // namespace foldwright::wrapping

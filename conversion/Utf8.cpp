#include "conversion/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace foldwright {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// Whether the lead byte `lead` is followed by a valid second byte; the ranges exclude overlong
// forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
bool ValidSecondByte(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return InRange(second, 0xA0, 0xBF);
        case 0xED:
            return InRange(second, 0x80, 0x9F);
        case 0xF0:
            return InRange(second, 0x90, 0xBF);
        case 0xF4:
            return InRange(second, 0x80, 0x8F);
        default:
            return IsContinuation(second);
    }
}

std::size_t SequenceLength(unsigned char lead) {
    if (InRange(lead, 0xC2, 0xDF)) {
        return 2;
    }
    if (InRange(lead, 0xE0, 0xEF)) {
        return 3;
    }
    if (InRange(lead, 0xF0, 0xF4)) {
        return 4;
    }
    return 1;
}

constexpr std::uint64_t EveryByte = 0x0101010101010101u;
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

bool HasByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (EveryByte * byte);
    return ((x - EveryByte) & ~x & HighBits) != 0;
}

// Whether the `size` bytes from `p` are all ASCII; one pass without a branch per byte.
bool AllAscii(const char* p, std::size_t size) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        bits |= LoadWord(p + i);
    }
    for (; i < size; ++i) {
        bits |= static_cast<unsigned char>(p[i]);
    }
    return (bits & HighBits) == 0;
}

// Characters counted eight bytes at a time, from and to a character boundary.
struct WordRun {
    const char* end;
    std::size_t count;
    const char* slowUntil;  // the bytes before this need the walk by CharLength
};

// Counts at most `maxChars` characters from `p`, a word of eight bytes at a time, as long as the
// words hold only ASCII and two- and three-byte sequences whose second byte needs no range
// check. There, every byte that is not a continuation byte starts a character, so the count
// needs no branch per character. The high bit of each byte carries its flags: lead2 marks
// 11xxxxxx, lead3 111xxxxx, lead4 1111xxxx, continuation 10xxxxxx. The continuation bytes must
// be exactly those that the leads before them call for, also those carried over from the word
// before. Four-byte sequences, the leads C0, C1, E0 and ED, and stray continuation bytes end the
// run; so do the end of the bytes and the end of the count, which the caller finishes slowly.
WordRun CountWords(const char* p, const char* end, std::size_t maxChars) {
    std::size_t count = 0;
    std::uint64_t lead2 = 0;
    std::uint64_t lead3 = 0;
    const char* slowUntil = end;
    for (; end - p >= 8; p += 8) {
        const std::uint64_t word = LoadWord(p);
        const std::uint64_t high = word & HighBits;
        const std::uint64_t carried = (lead2 >> 56) | (lead3 >> 48);
        const std::uint64_t nextLead2 = high & (word << 1);
        const std::uint64_t nextLead3 = nextLead2 & (word << 2);
        const std::uint64_t lead4 = nextLead3 & (word << 3);
        const std::uint64_t continuation = high & ~(word << 1);
        if (high != 0 &&
            (lead4 != 0 || continuation != ((nextLead2 << 8) | (nextLead3 << 16) | carried) ||
             HasByte(word & (EveryByte * 0xFE), 0xC0) || HasByte(word, 0xE0) ||
             HasByte(word, 0xED))) {
            slowUntil = p + 8;
            break;
        }
        const std::size_t starts =
            8 - static_cast<std::size_t>(((continuation >> 7) * EveryByte) >> 56);
        if (starts > maxChars - count) {
            break;
        }
        count += starts;
        lead2 = nextLead2;
        lead3 = nextLead3;
    }
    // A sequence that the last word taken began but did not finish goes back to the caller,
    // which checks it whole from its lead byte.
    if ((lead2 >> 63) != 0) {
        return {p - 1, count - 1, slowUntil};
    }
    if (((lead3 >> 55) & 1) != 0) {
        return {p - 2, count - 1, slowUntil};
    }
    return {p, count, slowUntil};
}
}  // namespace

std::size_t CharLength(const char* p, const char* end) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    const std::size_t length = SequenceLength(bytes[0]);
    if (length == 1 || static_cast<std::size_t>(end - p) < length ||
        !ValidSecondByte(bytes[0], bytes[1])) {
        return 1;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(bytes[i])) {
            return 1;
        }
    }
    return length;
}

CharSpan AdvanceChars(const char* begin, const char* end, std::size_t maxChars) {
    if (static_cast<std::size_t>(end - begin) >= maxChars && AllAscii(begin, maxChars)) {
        return {begin + maxChars, maxChars};
    }
    const char* p = begin;
    std::size_t count = 0;
    while (count < maxChars && p < end) {
        const WordRun run = CountWords(p, end, maxChars - count);
        p = run.end;
        count += run.count;
        while (count < maxChars && p < run.slowUntil) {
            p += CharLength(p, end);
            ++count;
        }
    }
    return {p, count};
}

}  // namespace foldwright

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

constexpr std::size_t BlockBytes = 32;

struct BlockCheck {
    bool valid;
    std::size_t starts;  // bytes that are not continuation bytes
};

// Checks one block of valid UTF-8 and counts the bytes that start a character. `window` holds
// the three bytes before the block, then the block. Each byte is judged by itself and the three
// before it: a continuation byte (10xxxxxx) must stand exactly where a lead before it calls for
// one, and no byte may be C0, C1, F5 to FF, or the second byte of an overlong form, a surrogate
// or a code point past U+10FFFF. The fixed length and the branch-free body let the compiler use
// vector instructions.
BlockCheck CheckBlock(const unsigned char* window) {
    std::uint8_t invalid = 0;
    std::uint8_t starts = 0;
    for (std::size_t i = 3; i < 3 + BlockBytes; ++i) {
        const std::uint8_t b = window[i];
        const std::uint8_t b1 = window[i - 1];
        const std::uint8_t continuation = (b & 0xC0) == 0x80;
        const std::uint8_t expected =
            (b1 >= 0xC0) | (window[i - 2] >= 0xE0) | (window[i - 3] >= 0xF0);
        const std::uint8_t badLead = ((b & 0xFE) == 0xC0) | (b >= 0xF5);
        const std::uint8_t badSecond = ((b1 == 0xE0) & (b < 0xA0)) | ((b1 == 0xED) & (b >= 0xA0)) |
                                       ((b1 == 0xF0) & (b < 0x90)) | ((b1 == 0xF4) & (b >= 0x90));
        invalid |= (continuation ^ expected) | badLead | badSecond;
        starts += continuation ^ 1;
    }
    return {invalid == 0, starts};
}

// Offset of the start byte that follows the first `count` start bytes from `p`.
std::size_t OffsetAfterStarts(const char* p, std::size_t count) {
    std::size_t offset = 0;
    for (;; ++offset) {
        if (!IsContinuation(static_cast<unsigned char>(p[offset]))) {
            if (count == 0) {
                return offset;
            }
            --count;
        }
    }
}

// Characters counted a block at a time, from and to a character boundary.
struct BlockRun {
    const char* end;
    std::size_t count;
    const char* slowUntil;  // the bytes before this need the walk by CharLength
};

// Counts at most `maxChars` characters from the character boundary `p`, a block at a time, for
// as long as the blocks are valid UTF-8: there every byte that is not a continuation byte starts
// a character. An invalid block, and the last bytes that fill no block, are left to the caller.
BlockRun CountValidBlocks(const char* p, const char* end, std::size_t maxChars) {
    // Before the first block, three bytes that call for no continuation; later blocks have the
    // bytes before them in place.
    unsigned char first[3 + BlockBytes] = {};
    std::size_t count = 0;
    const char* slowUntil = end;
    const char* const begin = p;
    for (; static_cast<std::size_t>(end - p) >= BlockBytes; p += BlockBytes) {
        const unsigned char* window = reinterpret_cast<const unsigned char*>(p) - 3;
        if (p == begin) {
            std::memcpy(first + 3, p, BlockBytes);
            window = first;
        }
        const BlockCheck block = CheckBlock(window);
        if (!block.valid) {
            slowUntil = p + BlockBytes;
            break;
        }
        if (block.starts > maxChars - count) {
            return {p + OffsetAfterStarts(p, maxChars - count), maxChars, end};
        }
        count += block.starts;
    }
    // A sequence that the last block taken began but did not finish goes back to the caller,
    // which checks it whole from its lead byte.
    std::size_t back = 0;
    if (p != begin) {
        const auto* last = reinterpret_cast<const unsigned char*>(p);
        back = last[-1] >= 0xC0 ? 1 : last[-2] >= 0xE0 ? 2 : last[-3] >= 0xF0 ? 3 : 0;
    }
    return {p - back, count - (back != 0 ? 1 : 0), slowUntil};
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
        const BlockRun run = CountValidBlocks(p, end, maxChars - count);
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

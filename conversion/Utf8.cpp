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

// 1 when the byte `b`, after the bytes b1, b2 and b3 before it, breaks valid UTF-8: a
// continuation byte (10xxxxxx) where no lead before it calls for one or the lack of one where a
// lead does, a byte that is never valid (C0, C1, F5 to FF), or a second byte that makes an
// overlong form, a surrogate or a code point past U+10FFFF.
std::uint8_t BreaksUtf8(std::uint8_t b, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    const std::uint8_t continuation = (b & 0xC0) == 0x80;
    const std::uint8_t expected = (b1 >= 0xC0) | (b2 >= 0xE0) | (b3 >= 0xF0);
    const std::uint8_t neverValid = ((b & 0xFE) == 0xC0) | (b >= 0xF5);
    const std::uint8_t badSecond = ((b1 == 0xE0) & (b < 0xA0)) | ((b1 == 0xED) & (b >= 0xA0)) |
                                   ((b1 == 0xF0) & (b < 0x90)) | ((b1 == 0xF4) & (b >= 0x90));
    return (continuation ^ expected) | neverValid | badSecond;
}

std::uint8_t StartsCharacter(std::uint8_t b) {
    return (b & 0xC0) != 0x80;
}

struct BlockCheck {
    bool valid;
    std::size_t starts;  // bytes that are not continuation bytes
};

// Checks a block of valid UTF-8, whose three bytes before it must be readable, and counts the
// bytes that start a character. The fixed length and the branch-free body let the compiler use
// vector instructions.
BlockCheck CheckBlock(const unsigned char* block) {
    const unsigned char* before1 = block - 1;
    const unsigned char* before2 = block - 2;
    const unsigned char* before3 = block - 3;
    std::uint8_t broken = 0;
    std::uint8_t starts = 0;
    for (std::size_t i = 0; i < BlockBytes; ++i) {
        broken |= BreaksUtf8(block[i], before1[i], before2[i], before3[i]);
        starts += StartsCharacter(block[i]);
    }
    return {broken == 0, starts};
}

// Offset of the start byte that follows the first `count` start bytes from `p`.
std::size_t OffsetAfterStarts(const unsigned char* p, std::size_t count) {
    std::size_t offset = 0;
    for (std::size_t seen = 0;; ++offset) {
        seen += StartsCharacter(p[offset]);
        if (seen > count) {
            return offset;
        }
    }
}

// Characters counted a block at a time, from and to a character boundary.
struct BlockRun {
    std::size_t bytes;
    std::size_t count;
    std::size_t slowUntil;  // the bytes before this offset need the walk by CharLength
};

// Counts at most `maxChars` characters of the `size` bytes from the character boundary `p`, a
// block at a time, for as long as the bytes are valid UTF-8: there every byte that is not a
// continuation byte starts a character. An invalid block, and the last bytes that fill no
// block, are left to the caller. The first three bytes have no bytes before them here, so they
// are judged one by one; every block after them has its three bytes before it in place.
BlockRun CountValidBlocks(const unsigned char* p, std::size_t size, std::size_t maxChars) {
    if (size < 3 + BlockBytes) {
        return {0, 0, size};
    }
    if ((BreaksUtf8(p[0], 0, 0, 0) | BreaksUtf8(p[1], p[0], 0, 0) |
         BreaksUtf8(p[2], p[1], p[0], 0)) != 0) {
        return {0, 0, 3};
    }
    std::size_t count =
        std::size_t{StartsCharacter(p[0])} + StartsCharacter(p[1]) + StartsCharacter(p[2]);
    if (count > maxChars) {
        return {OffsetAfterStarts(p, maxChars), maxChars, size};
    }
    std::size_t offset = 3;
    std::size_t slowUntil = size;
    for (; size - offset >= BlockBytes; offset += BlockBytes) {
        const BlockCheck block = CheckBlock(p + offset);
        if (!block.valid) {
            slowUntil = offset + BlockBytes;
            break;
        }
        if (block.starts > maxChars - count) {
            return {offset + OffsetAfterStarts(p + offset, maxChars - count), maxChars, size};
        }
        count += block.starts;
    }
    // A sequence that the bytes taken began but did not finish goes back to the caller, which
    // checks it whole from its lead byte.
    const unsigned char* last = p + offset;
    const std::size_t back = last[-1] >= 0xC0 ? 1 : last[-2] >= 0xE0 ? 2 : last[-3] >= 0xF0 ? 3 : 0;
    return {offset - back, count - (back != 0 ? 1 : 0), slowUntil};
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
        const BlockRun run = CountValidBlocks(reinterpret_cast<const unsigned char*>(p),
                                              static_cast<std::size_t>(end - p), maxChars - count);
        const char* slowUntil = p + run.slowUntil;
        p += run.bytes;
        count += run.count;
        while (count < maxChars && p < slowUntil) {
            p += CharLength(p, end);
            ++count;
        }
    }
    return {p, count};
}

}  // namespace foldwright

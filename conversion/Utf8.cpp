#include "conversion/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace foldwright {

namespace {

bool IsAscii(unsigned char byte) {
    return byte < 0x80;
}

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
constexpr std::size_t WordBytes = 8;

// Eight bytes as one word, the first byte lowest.
std::uint64_t LoadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

constexpr std::uint64_t LowBits = 0x0101010101010101u;

// The high bit of each byte of `word` that is not a continuation byte (10xxxxxx), and so starts
// a character in valid UTF-8.
std::uint64_t StartBits(std::uint64_t word) {
    return ~(word & ~(word << 1)) & HighBits;
}

std::size_t CountBits(std::uint64_t startBits) {
    return static_cast<std::size_t>((startBits >> 7) * LowBits >> 56);
}

// Offset in the word of the start byte that has `before` (< CountBits) start bytes before it,
// without a branch: byte i of `upTo` counts the start bytes among bytes 0 to i (at most 8, so
// that no sum carries into the next byte), and the high bit of a byte of `reached` is set where
// that count exceeds `before`.
std::size_t OffsetOfStart(std::uint64_t startBits, std::size_t before) {
    const std::uint64_t upTo = (startBits >> 7) * LowBits;
    const std::uint64_t reached = (upTo + (0x80 - 1 - before) * LowBits) & HighBits;
    return static_cast<std::size_t>(std::countr_zero(reached)) / 8;
}

// A block of bytes judged at once: GCC and Clang turn the operators on it into vector
// instructions, with plain code where the processor has none.
constexpr std::size_t BlockBytes = 32;
using Block = std::uint8_t __attribute__((vector_size(BlockBytes)));
using BlockMask = std::int8_t __attribute__((vector_size(BlockBytes)));  // 0 or -1 a byte

// Marks in `broken` the bytes `b` that, after the bytes b1, b2 and b3 before them, break valid
// UTF-8: a continuation byte (10xxxxxx) where no lead before it calls for one or the lack of one
// where a lead does, a byte that is never valid (C0, C1, F5 to FF), or a second byte that makes
// an overlong form, a surrogate or a code point past U+10FFFF. The same for a byte and for a
// block; blocks are passed by reference, which every processor passes alike.
template <typename Bytes, typename Marks>
[[gnu::always_inline]] inline void MarkBreaks(const Bytes& b, const Bytes& b1, const Bytes& b2,
                                              const Bytes& b3, Marks& broken) {
    const auto continuation = (b & 0xC0) == 0x80;
    const auto expected = (b1 >= 0xC0) | (b2 >= 0xE0) | (b3 >= 0xF0);
    const auto neverValid = ((b & 0xFE) == 0xC0) | (b >= 0xF5);
    const auto badSecond = ((b1 == 0xE0) & (b < 0xA0)) | ((b1 == 0xED) & (b >= 0xA0)) |
                           ((b1 == 0xF0) & (b < 0x90)) | ((b1 == 0xF4) & (b >= 0x90));
    broken |= (continuation ^ expected) | neverValid | badSecond;
}

bool BreaksUtf8AtStart(const unsigned char* p) {
    const std::uint8_t none = 0;
    int broken = 0;
    MarkBreaks(p[0], none, none, none, broken);
    MarkBreaks(p[1], p[0], none, none, broken);
    MarkBreaks(p[2], p[1], p[0], none, broken);
    return broken != 0;
}

std::uint8_t StartsCharacter(std::uint8_t b) {
    return (b & 0xC0) != 0x80;
}

// Bytes of the block from `p` that are not continuation bytes; a fixed length, for vector
// instructions.
[[gnu::always_inline]] inline std::size_t StartsInBlock(const unsigned char* p) {
    std::uint8_t starts = 0;
    for (std::size_t i = 0; i < BlockBytes; ++i) {
        starts = static_cast<std::uint8_t>(starts + StartsCharacter(p[i]));
    }
    return starts;
}

// Processors of this kind that have 32-byte vector instructions get a version of their own.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define FOLDWRIGHT_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef FOLDWRIGHT_WIDE_VECTORS
#define FOLDWRIGHT_WIDE_VECTORS
#endif

// Whether `blocks` blocks from `p`, whose three bytes before them must be readable, are valid
// UTF-8 as far as their bytes go; one answer for all of them, so no branch per block.
FOLDWRIGHT_WIDE_VECTORS bool CheckBlocks(const unsigned char* p, std::size_t blocks) {
    BlockMask broken = {};
    Block b;
    Block b1;
    Block b2;
    Block b3;
    for (const unsigned char* end = p + blocks * BlockBytes; p < end; p += BlockBytes) {
        std::memcpy(&b, p, sizeof b);
        std::memcpy(&b1, p - 1, sizeof b1);
        std::memcpy(&b2, p - 2, sizeof b2);
        std::memcpy(&b3, p - 3, sizeof b3);
        MarkBreaks(b, b1, b2, b3, broken);
    }
    std::uint64_t words[BlockBytes / sizeof(std::uint64_t)];
    std::memcpy(words, &broken, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// Bytes at the end of the valid UTF-8 before `end` that begin a sequence not finished there.
std::size_t UnfinishedBytes(const unsigned char* end) {
    return end[-1] >= 0xC0 ? 1 : end[-2] >= 0xE0 ? 2 : end[-3] >= 0xF0 ? 3 : 0;
}

// Whole valid blocks from the character boundary `p`, in bytes; the first three bytes have no
// bytes before them here, so they are judged one by one, and every block after them has its
// three bytes before it in place. The result may end inside a sequence.
std::size_t ValidBlockBytes(const unsigned char* p, std::size_t size) {
    if (size < 3 + BlockBytes || BreaksUtf8AtStart(p)) {
        return 0;
    }
    const std::size_t blocks = (size - 3) / BlockBytes;
    if (CheckBlocks(p + 3, blocks)) {
        return 3 + blocks * BlockBytes;
    }
    // Rare: the invalid block, found one block at a time.
    std::size_t offset = 3;
    while (CheckBlocks(p + offset, 1)) {
        offset += BlockBytes;
    }
    return offset;
}

// AdvanceValidChars past a first stretch that is not all ASCII.
FOLDWRIGHT_WIDE_VECTORS CharSpan CountValidChars(const char* begin, const char* end,
                                                 std::size_t maxChars) {
    const char* p = begin;
    std::size_t count = 0;
    for (; static_cast<std::size_t>(end - p) >= BlockBytes; p += BlockBytes) {
        const std::size_t inBlock = StartsInBlock(reinterpret_cast<const unsigned char*>(p));
        if (inBlock > maxChars - count) {
            break;
        }
        count += inBlock;
    }
    for (; static_cast<std::size_t>(end - p) >= WordBytes; p += WordBytes) {
        const std::uint64_t starts = StartBits(LoadWord(p));
        const std::size_t inWord = CountBits(starts);
        if (inWord > maxChars - count) {
            return {p + OffsetOfStart(starts, maxChars - count), maxChars};
        }
        count += inWord;
    }
    // The bytes that fill no word, byte by byte; the continuation bytes of the last character
    // walked belong to it.
    for (; p < end; ++p) {
        if (StartsCharacter(static_cast<unsigned char>(*p))) {
            if (count == maxChars) {
                break;
            }
            ++count;
        }
    }
    return {p, count};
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
    const char* p = begin;
    std::size_t count = 0;
    while (count < maxChars && p < end) {
        const std::size_t wanted = maxChars - count;
        // At most four bytes a character: the bytes that can hold the characters still wanted.
        const std::size_t size = static_cast<std::size_t>(end - p);
        const char* checkEnd = p + (wanted < size / MaxCharBytes ? MaxCharBytes * wanted : size);
        const CharSpan valid = AdvanceValidChars(p, p + ValidUtf8Length(p, checkEnd), wanted);
        p = valid.end;
        count += valid.count;
        if (count < maxChars && p < end) {
            // A byte on its own, or a sequence that `checkEnd` cut off.
            p += CharLength(p, end);
            ++count;
        }
    }
    return {p, count};
}

std::size_t ValidUtf8Length(const char* begin, const char* end) {
    // ASCII is valid as it stands; its first block tells, before a pass over all of it.
    const std::size_t size = static_cast<std::size_t>(end - begin);
    if (IsAscii(begin, std::min(size, BlockBytes)) && IsAscii(begin, size)) {
        return size;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(begin);
    std::size_t offset = ValidBlockBytes(bytes, size);
    if (offset > 0) {
        offset -= UnfinishedBytes(bytes + offset);
    }
    // The bytes that fill no block, or the invalid block, character by character.
    const char* p = begin + offset;
    while (p < end) {
        const std::size_t length = CharLength(p, end);
        if (length == 1 && !IsAscii(static_cast<unsigned char>(*p))) {
            break;
        }
        p += length;
    }
    return static_cast<std::size_t>(p - begin);
}

CharSpan AdvanceValidChars(const char* begin, const char* end, std::size_t maxChars) {
    return CountValidChars(begin, end, maxChars);
}

// One pass without a branch per byte.
bool IsAscii(const char* begin, std::size_t size) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + WordBytes <= size; i += WordBytes) {
        bits |= LoadWord(begin + i);
    }
    for (; i < size; ++i) {
        bits |= static_cast<unsigned char>(begin[i]);
    }
    return (bits & HighBits) == 0;
}

}  // namespace foldwright

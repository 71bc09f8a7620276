#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/BitCounting.h"
#include "conversion/wrapping/BlockClassifier.h"
#include "conversion/wrapping/Terminator.h"
#include "conversion/wrapping/WrapState.h"

// The shortcuts for runs of lines that fit, found in the classes of whole words of ASCII rather
// than one step a line: lines that already end as written, which go out as they stand, and lines
// that end otherwise, empty ones included, rewritten with the written ending.
namespace foldwright::wrapping {

// From `text`, the lines that fit and already end as the written lines do, which go out as they
// stand, checked a word at a time rather than a line at a time while the words are ASCII and the
// width is at least a word, so that only the first line in each word can be too long: the end of
// the last such line's terminator, or `text` when none. Words from `endWord` on are not looked
// at.
inline std::uint64_t FindAsWrittenEnd(const WordClasses* ring, std::uint64_t ringMask,
                                      std::uint64_t endWord, std::uint64_t origin,
                                      std::uint64_t text, std::size_t width, LineEnding ending) {
    std::uint64_t asWrittenEnd = text;
    std::uint64_t word = (text - origin) / ClassWordBytes;
    unsigned first = static_cast<unsigned>((text - origin) % ClassWordBytes);
    std::size_t lineChars = 0;    // of the line that goes on into this word
    std::uint64_t pendingCr = 0;  // 1 when the word before ended with a CR
    for (; word < endWord; ++word, first = 0) {
        const WordClasses& classes = ring[RingSlot(word, ringMask)];
        const std::uint64_t from = BitsFrom(first);
        const std::uint64_t ends = classes.ends & from;
        const std::uint64_t crs = classes.crs & from;
        const std::uint64_t lfs = ends & ~crs;
        const bool asWritten =
            ending == LineEnding::CrLf ? lfs == (crs << 1 | pendingCr) : crs == 0;
        if (classes.starts != AllBits || !asWritten) {
            break;  // not ASCII, or a terminator to rewrite: one line at a time
        }
        if (ends == 0) {
            lineChars += ClassWordBytes - first;
            if (lineChars > width) {
                break;
            }
            continue;
        }
        if (pendingCr == 0 && lineChars + LowestBit(ends) - first > width) {
            break;
        }
        if (lfs != 0) {
            asWrittenEnd = origin + word * ClassWordBytes + HighestBit(lfs) + 1;
            lineChars = 63 - HighestBit(lfs);
        }
        pendingCr = crs >> 63;
    }
    return asWrittenEnd;
}

// Line ends for as many empty lines as a word has bytes: CR LF, and LF.
inline constexpr auto EmptyLines = [] {
    std::array<std::array<char, 2 * ClassWordBytes>, 2> lines{};
    for (std::size_t i = 0; i < lines[0].size(); ++i) {
        lines[0][i] = i % 2 == 0 ? '\r' : '\n';
        lines[1][i] = '\n';
    }
    return lines;
}();

// Whether the byte at `bit` of a word is an LF.
inline bool LfAt(const WordClasses& classes, unsigned bit) {
    return (((classes.ends & ~classes.crs) >> bit) & 1) != 0;
}

// The empty lines from `bit` of a word on, all ended as the one at `bit` is, by an LF alone or
// by a CR LF: how many of them the word holds whole; 0 for other terminators.
inline unsigned EmptyLinesAt(const WordClasses& classes, unsigned bit) {
    const std::uint64_t ends = classes.ends >> bit;
    const std::uint64_t crs = classes.crs >> bit;
    if ((crs & 1) == 0) {
        return static_cast<unsigned>(std::countr_one(ends & ~crs));
    }
    // CR LF pairs: a CR at every even bit and an LF at every odd one.
    constexpr std::uint64_t EvenBits = 0x5555555555555555u;
    return static_cast<unsigned>(std::countr_zero(~ends | (crs ^ EvenBits))) / 2;
}

// From the start of a line, the lines that fit in words of ASCII text and end otherwise than
// the written lines do: each found in the masks and put straight into the writer's buffer with
// the written ending, a few instructions a line rather than a step. Stops at the first line that
// it does not take (one that is too long or already ends as written) and where the buffer has
// no room for the next; looks at no word from `endWord` on.
template <typename View>
[[gnu::noinline]] void RewriteFittingLines(const Rule& rule, View& view, Front& front,
                                           std::uint64_t endWord) {
    TextWriter& destination = *rule.destination;
    const std::size_t width = std::min(rule.reach - 1, TextWriter::ShortLine);
    std::uint64_t word = (front.text - rule.origin) / ClassWordBytes;
    unsigned first = static_cast<unsigned>((front.text - rule.origin) % ClassWordBytes);
    FlushRun(rule, view, front);
    char* const begin = destination.room();
    char* out = begin;
    char* const outEnd = begin + destination.roomSize();
    std::uint64_t text = front.text;
    const char* line = view.at(text);
    for (bool going = true; going && word < endWord; ++word) {
        const WordClasses& classes = view.classified(word);
        if (classes.starts != AllBits) {
            break;
        }
        const std::uint64_t wordStart = rule.origin + word * ClassWordBytes;
        std::uint64_t ends = classes.ends & BitsFrom(first);
        first = 0;
        while (ends != 0) {
            const unsigned bit = LowestBit(ends);
            const auto size = static_cast<std::size_t>(wordStart + bit - text);
            const bool cr = ((classes.crs >> bit) & 1) != 0;
            if (cr && bit + 1 == ClassWordBytes && word + 1 >= endWord) {
                going = false;  // the byte after the CR has not been classified
                break;
            }
            const Terminator terminator = TerminatorOf(cr, [&] {
                return bit + 1 < ClassWordBytes ? LfAt(classes, bit + 1)
                                                : LfAt(view.classified(word + 1), 0);
            });
            const std::size_t length = LengthOf(terminator);
            const bool asWritten = EndsAsWritten(terminator, rule.ending);
            const unsigned empty = size == 0 && !asWritten ? EmptyLinesAt(classes, bit) : 0;
            if (empty > 0 && static_cast<std::size_t>(outEnd - out) >= EmptyLines[0].size()) {
                // A run of empty lines, in one copy.
                const std::size_t lineEnd = rule.ending == LineEnding::CrLf ? 2 : 1;
                std::memcpy(out, EmptyLines[rule.ending == LineEnding::Lf].data(),
                            EmptyLines[0].size());
                out += empty * lineEnd;
                text += empty * length;
                line += empty * length;
                const unsigned next = bit + empty * static_cast<unsigned>(length);
                if (next == ClassWordBytes) {
                    break;
                }
                ends &= BitsFrom(next);
                continue;
            }
            if (size > width || asWritten ||
                static_cast<std::size_t>(outEnd - out) < TextWriter::ShortLineRoom) {
                going = false;
                break;
            }
            out = destination.putShortLine(out, line, size);
            text += size + length;
            line += size + length;
            if (bit + length >= ClassWordBytes) {
                // The next word's first byte may be the LF of a CR LF that ends this one.
                first = static_cast<unsigned>(bit + length - ClassWordBytes);
                break;
            }
            ends &= BitsFrom(bit + static_cast<unsigned>(length));
        }
        // A line that goes on into the next word, already too long to be taken here.
        if (text < wordStart + ClassWordBytes && wordStart + ClassWordBytes - text > width) {
            break;
        }
    }
    destination.commit(static_cast<std::size_t>(out - begin));
    if (text != front.text) {
        front.text = text;
        front.lastAsWritten = false;
        front.lastWhole = true;
    }
}

}  // namespace foldwright::wrapping

#include "conversion/WrapLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "conversion/BlockClassifier.h"
#include "conversion/ByteOrderMark.h"

namespace foldwright {

namespace {

constexpr std::uint64_t AllBits = ~std::uint64_t{0};
constexpr std::uint64_t LowBits = 0x0101010101010101u;
constexpr std::uint64_t HighBits = 0x8080808080808080u;

// Words classified at a time: 16 KiB of source, which stays in the processor's cache between
// its classification and the cuts made in it.
constexpr std::size_t ChunkWords = 256;

std::uint64_t BitsFrom(unsigned bit) {
    return AllBits << bit;
}

std::uint64_t BitsUpTo(unsigned bit) {
    return AllBits >> (63 - bit);
}

// The set bits in each byte of `x`, byte by byte. Plain arithmetic, since the processors this
// code is built for need not have a counting instruction.
std::uint64_t ByteCounts(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

unsigned CountBits(std::uint64_t x) {
    return static_cast<unsigned>((ByteCounts(x) * LowBits) >> 56);
}

// The position of each set bit of a byte, from the lowest: SelectInByte[byte][rank].
constexpr auto SelectInByte = [] {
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

// The position of the set bit of `x` that has `rank` set bits below it (rank < CountBits(x)),
// without a loop: byte i of `upTo` counts the set bits of bytes 0 to i (at most 64, so that no
// sum carries into the next byte), which finds the byte, and a table finds the bit in it.
unsigned SelectBit(std::uint64_t x, unsigned rank) {
    const std::uint64_t upTo = ByteCounts(x) * LowBits;
    const std::uint64_t past = (upTo + (0x7F - std::uint64_t{rank}) * LowBits) & HighBits;
    const unsigned byte = static_cast<unsigned>(std::countr_zero(past)) / 8;
    const unsigned before = static_cast<unsigned>(((upTo << 8) >> (8 * byte)) & 0xFF);
    const unsigned bits = static_cast<unsigned>((x >> (8 * byte)) & 0xFF);
    return 8 * byte + SelectInByte[bits][rank - before];
}

unsigned LowestBit(std::uint64_t x) {
    return static_cast<unsigned>(std::countr_zero(x));
}

unsigned HighestBit(std::uint64_t x) {
    return 63 - static_cast<unsigned>(std::countl_zero(x));
}

// The byte at `offset` in a buffer whose byte `front` is at `bytes`; the offset may lie before
// the front, in bytes consumed but still buffered.
const char* PointerAt(const char* bytes, std::uint64_t front, std::uint64_t offset) {
    return offset >= front ? bytes + (offset - front) : bytes - (front - offset);
}

// Where the first width + 1 characters of the text at `text` end: `at` is the start of the last
// of them when the line has that many (`cut`), else the line's end.
struct Reach {
    bool cut = false;
    std::uint64_t at = 0;
};

// Counts character starts from `text` in the words that `classesOf` gives (a pointer, null for a
// word it does not have, which makes this return false), up to `reach` or the first line end.
template <typename ClassesOf>
[[gnu::always_inline]] inline bool FindReach(std::uint64_t origin, std::uint64_t text,
                                             std::size_t reach, const ClassesOf& classesOf,
                                             Reach& found) {
    std::uint64_t word = (text - origin) / ClassWordBytes;
    unsigned first = static_cast<unsigned>((text - origin) % ClassWordBytes);
    std::size_t wanted = reach;
    for (;; ++word, first = 0) {
        const WordClasses* classes = classesOf(word);
        if (classes == nullptr) {
            return false;
        }
        const std::uint64_t ends = classes->ends & BitsFrom(first);
        const std::uint64_t wordStart = origin + word * ClassWordBytes;
        if (classes->starts == AllBits) {
            // Every byte a character, as in ASCII: counts are distances.
            const unsigned stop = ends != 0 ? LowestBit(ends) : 64;
            if (stop - first >= wanted) {
                found = {true, wordStart + first + wanted - 1};
                return true;
            }
            if (ends != 0) {
                found = {false, wordStart + stop};
                return true;
            }
            wanted -= stop - first;
            continue;
        }
        std::uint64_t starts = classes->starts & BitsFrom(first);
        if (ends != 0) {
            starts &= (ends & (0 - ends)) - 1;
        }
        const unsigned count = CountBits(starts);
        if (count >= wanted) {
            found = {true, wordStart + SelectBit(starts, static_cast<unsigned>(wanted - 1))};
            return true;
        }
        if (ends != 0) {
            found = {false, wordStart + LowestBit(ends)};
            return true;
        }
        wanted -= count;
    }
}

// The place in a ring of `ringMask` + 1 words of a word's classes.
std::size_t RingSlot(std::uint64_t word, std::uint64_t ringMask) {
    return static_cast<std::size_t>(word & ringMask);
}

// The last blank in [text, last], in words that are all in the ring.
bool FindLastBlank(const WordClasses* ring, std::uint64_t ringMask, std::uint64_t origin,
                   std::uint64_t text, std::uint64_t last, std::uint64_t& blank) {
    const std::uint64_t first = (text - origin) / ClassWordBytes;
    std::uint64_t word = (last - origin) / ClassWordBytes;
    std::uint64_t mask = BitsUpTo(static_cast<unsigned>((last - origin) % ClassWordBytes));
    for (;;) {
        if (word == first) {
            mask &= BitsFrom(static_cast<unsigned>((text - origin) % ClassWordBytes));
        }
        const std::uint64_t blanks = ring[RingSlot(word, ringMask)].blanks & mask;
        if (blanks != 0) {
            blank = origin + word * ClassWordBytes + HighestBit(blanks);
            return true;
        }
        if (word == first) {
            return false;
        }
        --word;
        mask = AllBits;
    }
}

// From `text`, the lines that fit and end in CR LF, which go out as they stand, checked a word at
// a time rather than a line at a time while the words are ASCII and the width is at least a
// word, so that only the first line in each word can be too long: the end of the last such
// line's CR LF, or `text` when none. Words from `endWord` on are not looked at.
std::uint64_t FindVerbatimEnd(const WordClasses* ring, std::uint64_t ringMask,
                              std::uint64_t endWord, std::uint64_t origin, std::uint64_t text,
                              std::size_t width) {
    std::uint64_t verbatimEnd = text;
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
        if (classes.starts != AllBits || lfs != (crs << 1 | pendingCr)) {
            break;  // not ASCII, or a lone CR or LF: one line at a time
        }
        if (ends == 0) {
            lineChars += ClassWordBytes - first;
            if (lineChars > width) {
                break;
            }
            continue;
        }
        if (pendingCr == 0 && lineChars + LowestBit(crs) - first > width) {
            break;
        }
        if (lfs != 0) {
            verbatimEnd = origin + word * ClassWordBytes + HighestBit(lfs) + 1;
            lineChars = 63 - HighestBit(lfs);
        }
        pendingCr = crs >> 63;
    }
    return verbatimEnd;
}

// Works on source offsets: the buffered bytes are classified a chunk at a time into bit masks
// (character starts, blanks, line ends) indexed by offset, and every cut is found in those
// masks. The masks of a word stay valid when the reader moves or grows its buffer.
class LineWrapper {
public:
    LineWrapper(TextReader& source, TextWriter& destination, LineWidth width, ClassifierPath path)
        : source_(source),
          destination_(destination),
          reach_(static_cast<std::size_t>(std::max<int>(width, 0)) + 1),
          path_(CanRun(path) ? path : ClassifierPath::Portable),
          ring_(2 * ChunkWords) {}

    WrapResult run() {
        copyByteOrderMark();
        origin_ = source_.position();
        runStart_ = runEnd_ = origin_;
        while (midLine_ || !atEnd()) {
            wrapClassified();
            if (midLine_ || !atEnd()) {
                wrapStep();
            }
        }
        return result_;
    }

private:
    void copyByteOrderMark() {
        if (StartsWithUtf8ByteOrderMark(source_)) {
            destination_.write(Utf8ByteOrderMark.data(), Utf8ByteOrderMark.size());
            source_.consume(Utf8ByteOrderMark.size());
        }
    }

    bool atEnd() {
        if (source_.available() > 0) {
            return false;
        }
        flushRun();
        return !source_.readMore();
    }

    // Cuts and lines that fit, one after the other from the front, for as long as everything
    // they need has been classified: the common case, in one loop over the masks with its
    // state in locals. Leaves to wrapStep a piece with no blank within reach, and a line end or
    // terminator at the edge of what has been classified.
    void wrapClassified() {
        const std::uint64_t front = source_.position();
        const char* const bytes = source_.begin();
        // Bytes before `limit` are classified and buffered, and so is the one at `limit`
        // unless the source ends there.
        const std::uint64_t limit = ended_ ? sourceEnd_ : offsetOf(endWord_);
        const WordClasses* const ring = ring_.data();
        const std::uint64_t ringMask = ringMask_;
        const std::uint64_t endWord = endWord_;
        // Members copied, because every byte the loop writes could alias them.
        const std::uint64_t origin = origin_;
        const std::size_t reachChars = reach_;
        bool lastCrLf = lastCrLf_;
        const auto classified = [&](std::uint64_t word) -> const WordClasses* {
            return word < endWord ? ring + RingSlot(word, ringMask) : nullptr;
        };
        std::uint64_t text = front;
        std::uint64_t runStart = runStart_;
        std::uint64_t runEnd = runEnd_;
        bool midLine = midLine_;
        const auto flush = [&] {
            if (runEnd != runStart) {
                destination_.write(PointerAt(bytes, front, runStart),
                                   static_cast<std::size_t>(runEnd - runStart));
                runStart = runEnd;
            }
        };
        const bool wordWide = reachChars > ClassWordBytes;
        // Words of source bytes only: the last ones of a source that has ended hold its end,
        // marked as a line end where no byte is.
        const std::uint64_t wholeWords = ended_ ? tailWord_ : endWord;
        for (;;) {
            // Tried where the line before ended in CR LF, which keeps LF sources from paying.
            if (!midLine && wordWide && lastCrLf) {
                const std::uint64_t verbatimEnd =
                    FindVerbatimEnd(ring, ringMask, wholeWords, origin, text, reachChars - 1);
                if (verbatimEnd != text) {
                    if (runEnd != text) {
                        flush();
                        runStart = text;
                    }
                    runEnd = verbatimEnd;
                    text = verbatimEnd;
                }
            }
            Reach reach;
            if (!FindReach(origin, text, reachChars, classified, reach)) {
                break;
            }
            if (!reach.cut) {
                if (reach.at + 1 >= limit) {
                    break;
                }
                const char* terminator = PointerAt(bytes, front, reach.at);
                if (terminator[0] == '\r' && terminator[1] == '\n') {
                    if (runEnd != text) {
                        flush();
                        runStart = text;
                    }
                    runEnd = reach.at + 2;
                    text = reach.at + 2;
                    lastCrLf = true;
                } else {
                    lastCrLf = false;
                    flush();
                    destination_.writeLineFromSlack(PointerAt(bytes, front, text),
                                                    static_cast<std::size_t>(reach.at - text));
                    text = reach.at + 1;
                }
                midLine = false;
                continue;
            }
            std::uint64_t blank = 0;
            if (!FindLastBlank(ring, ringMask, origin, text, reach.at, blank)) {
                break;
            }
            flush();
            destination_.writeLineFromSlack(PointerAt(bytes, front, text),
                                            static_cast<std::size_t>(blank - text));
            text = blank + 1;
            midLine = true;
        }
        source_.consume(static_cast<std::size_t>(text - front));
        runStart_ = runStart;
        runEnd_ = runEnd;
        midLine_ = midLine;
        lastCrLf_ = lastCrLf;
    }

    // One cut, or the end of one line, from the front, classifying as far as it needs.
    void wrapStep() {
        const std::uint64_t text = source_.position();
        Reach reach;
        FindReach(
            origin_, text, reach_, [this](std::uint64_t word) { return &classesOf(word); }, reach);
        if (!reach.cut) {
            finishLine(text, reach.at);
            midLine_ = false;
            return;
        }
        std::uint64_t blank = 0;
        if (FindLastBlank(ring_.data(), ringMask_, origin_, text, reach.at, blank)) {
            writeLine(text, blank);
            source_.consume(static_cast<std::size_t>(blank + 1 - text));
            midLine_ = true;
        } else {
            midLine_ = writeOverlongPiece(reach.at);
        }
    }

    // No blank among the first width + 1 characters, the last of which starts at `last`: the
    // piece runs to the next blank or to the end of the line, written as it is classified, so
    // that it streams through however long it is. Returns whether the line goes on.
    bool writeOverlongPiece(std::uint64_t last) {
        ++result_.overlongLines;
        std::uint64_t word = wordOf(last);
        std::uint64_t from = BitsFrom(bitOf(last));
        for (;;) {
            if (word >= endWord_ && !ended_) {
                const std::uint64_t known = offsetOf(endWord_);
                writeBytes(source_.position(), known);
                source_.consume(static_cast<std::size_t>(known - source_.position()));
            }
            const WordClasses& classes = classesOf(word);
            const std::uint64_t stops = (classes.blanks | classes.ends) & from;
            if (stops != 0) {
                const std::uint64_t stop = offsetOf(word) + LowestBit(stops);
                const std::uint64_t text = source_.position();
                writeLine(text, stop);
                source_.consume(static_cast<std::size_t>(stop - text));
                if ((classes.blanks & stops & (0 - stops)) != 0) {
                    source_.consume(1);
                    return true;
                }
                source_.consume(terminatorLength(stop));
                return false;
            }
            ++word;
            from = AllBits;
        }
    }

    // The line [text, end) fits; `end` is its terminator, or the end of the source. A line that
    // ends in CR LF is written as it stands, joined to the lines before it that did too, so
    // that a source whose lines fit passes through in large copies.
    void finishLine(std::uint64_t text, std::uint64_t end) {
        const std::size_t terminator = terminatorLength(end);
        if (terminator == 2) {
            if (runEnd_ != text) {
                flushRun();
                runStart_ = text;
            }
            runEnd_ = end + 2;
        } else {
            writeLine(text, end);
        }
        source_.consume(static_cast<std::size_t>(end + terminator - text));
    }

    // Bytes of the terminator at `end`: 2 for CR LF, 1 for a lone CR or LF, 0 at the source's
    // end.
    std::size_t terminatorLength(std::uint64_t end) {
        if (ended_ && end == sourceEnd_) {
            return 0;
        }
        if (*at(end) == '\n') {
            return 1;
        }
        classesOf(wordOf(end + 1));  // reads the byte after the CR if the source has one
        if (ended_ && end + 1 == sourceEnd_) {
            return 1;
        }
        return *at(end + 1) == '\n' ? 2 : 1;
    }

    void writeLine(std::uint64_t begin, std::uint64_t end) {
        flushRun();
        destination_.writeLineFromSlack(at(begin), static_cast<std::size_t>(end - begin));
    }

    void writeBytes(std::uint64_t begin, std::uint64_t end) {
        flushRun();
        destination_.write(at(begin), static_cast<std::size_t>(end - begin));
    }

    // Writes the lines kept back as they stand. They have been consumed, but their bytes stay
    // in the buffer until the reader reads again, which only comes after this.
    void flushRun() { flushRun(source_.begin(), source_.position()); }

    void flushRun(const char* bytes, std::uint64_t front) {
        if (runEnd_ != runStart_) {
            destination_.write(PointerAt(bytes, front, runStart_),
                               static_cast<std::size_t>(runEnd_ - runStart_));
            runStart_ = runEnd_;
        }
    }

    // The buffered byte at a source offset at or after the front, or in the kept-back lines.
    const char* at(std::uint64_t offset) const {
        return PointerAt(source_.begin(), source_.position(), offset);
    }

    std::uint64_t wordOf(std::uint64_t offset) const { return (offset - origin_) / ClassWordBytes; }
    unsigned bitOf(std::uint64_t offset) const {
        return static_cast<unsigned>((offset - origin_) % ClassWordBytes);
    }
    std::uint64_t offsetOf(std::uint64_t word) const { return origin_ + word * ClassWordBytes; }

    // Valid until the next call.
    const WordClasses& classesOf(std::uint64_t word) {
        if (word >= endWord_) [[unlikely]] {
            return classesAhead(word);
        }
        return ring_[RingSlot(word, ringMask_)];
    }

    const WordClasses& classesAhead(std::uint64_t word) {
        while (word >= endWord_ && !ended_) {
            classifyMore();
        }
        if (word >= endWord_) {
            // Past the end of the source, which every search stops at first.
            static constexpr WordClasses PastTheEnd = {0, 0, AllBits, 0};
            return PastTheEnd;
        }
        return ring_[RingSlot(word, ringMask_)];
    }

    // Classifies the next chunk of whole words that are buffered with the bytes after them,
    // reading when there are none; at the source's end, the last bytes, with a line end marked
    // just past them.
    void classifyMore() {
        for (;;) {
            const std::uint64_t next = offsetOf(endWord_);
            const std::size_t skip = static_cast<std::size_t>(next - source_.position());
            const std::size_t buffered = source_.available() - skip;
            if (buffered >= ClassWordBytes + ClassifyLookahead) {
                const std::size_t words =
                    std::min((buffered - ClassifyLookahead) / ClassWordBytes, ChunkWords);
                classify(source_.begin() + skip, words);
                return;
            }
            flushRun();
            if (!source_.readMore()) {
                classifyTail(source_.begin() + skip, buffered);
                return;
            }
        }
    }

    void classifyTail(const char* bytes, std::size_t size) {
        // Zeros after the last byte: a sequence that the end cuts off is no character.
        std::array<char, 2 * ClassWordBytes + ClassifyLookahead> tail{};
        std::memcpy(tail.data(), bytes, size);
        const std::size_t words = size / ClassWordBytes + 1;
        const std::uint64_t endWord = endWord_;
        tailWord_ = endWord;
        classify(tail.data(), words);
        ring_[RingSlot(endWord + size / ClassWordBytes, ringMask_)].ends |=
            std::uint64_t{1} << (size % ClassWordBytes);
        sourceEnd_ = offsetOf(endWord) + size;
        ended_ = true;
    }

    // Classifies `words` words into the ring, which first drops the words before the front and
    // grows if the rest and the new words do not fit.
    void classify(const char* bytes, std::size_t words) {
        const std::uint64_t first = wordOf(source_.position());
        const std::uint64_t needed = endWord_ - first + words;
        if (needed > ring_.size()) {
            std::vector<WordClasses> larger(static_cast<std::size_t>(std::bit_ceil(needed)));
            for (std::uint64_t word = first; word < endWord_; ++word) {
                larger[RingSlot(word, larger.size() - 1)] = ring_[RingSlot(word, ringMask_)];
            }
            ring_.swap(larger);
            ringMask_ = ring_.size() - 1;
        }
        while (words > 0) {
            const std::size_t slot = RingSlot(endWord_, ringMask_);
            const std::size_t count = std::min(words, ring_.size() - slot);
            ClassifyWords(path_, bytes, count, ring_.data() + slot, carry_);
            bytes += count * ClassWordBytes;
            endWord_ += count;
            words -= count;
        }
    }

    TextReader& source_;
    TextWriter& destination_;
    std::size_t reach_;  // width + 1: the characters among which a cut is sought
    ClassifierPath path_;
    std::uint64_t origin_ = 0;  // source offset of word 0, just after a byte-order mark
    // The classes of words up to `endWord_`, by word number modulo the ring's size, a power of
    // two; those from the front's word on are kept.
    std::vector<WordClasses> ring_;
    std::size_t ringMask_ = 2 * ChunkWords - 1;
    std::uint64_t endWord_ = 0;
    ClassifierCarry carry_;
    bool ended_ = false;           // the source has been classified to its end
    std::uint64_t sourceEnd_ = 0;  // its offset then
    std::uint64_t tailWord_ = 0;   // and the first word of its last bytes
    // Lines consumed but not yet written, because they go out as they stand.
    std::uint64_t runStart_ = 0;
    std::uint64_t runEnd_ = 0;
    bool midLine_ = false;  // the front is the rest of a line after a cut, written even if empty
    bool lastCrLf_ = true;  // the last line that fitted ended in CR LF
    WrapResult result_;
};

}  // namespace

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width) {
    return WrapLines(source, destination, width, FastestClassifierPath());
}

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width,
                     ClassifierPath path) {
    return LineWrapper(source, destination, width, path).run();
}

}  // namespace foldwright

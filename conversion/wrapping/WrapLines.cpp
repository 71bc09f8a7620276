#include "conversion/wrapping/WrapLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "conversion/wrapping/BitCounting.h"
#include "conversion/wrapping/BlockClassifier.h"
#include "conversion/wrapping/ByteOrderMark.h"
#include "conversion/wrapping/FittingLines.h"
#include "conversion/wrapping/LineChunks.h"
#include "conversion/wrapping/MeasuredWrap.h"
#include "conversion/wrapping/PlainStretches.h"
#include "conversion/wrapping/ProcessorFeatures.h"
#include "conversion/wrapping/Terminator.h"
#include "conversion/wrapping/WrapState.h"

namespace foldwright {

namespace wrapping {
namespace {

// Words classified at a time: 16 KiB of source, which stays in the processor's cache between
// its classification and the cuts made in it.
constexpr std::size_t ChunkWords = 256;

// Where the first width + 1 characters of the text at `text` end: `at` is the start of the last
// of them when the line has that many (`cut`), else the line's end.
struct Reach {
    bool cut = false;
    std::uint64_t at = 0;
};

// Counts character starts from `text` in the words that the view gives (null for a word it does
// not have, which makes this return false), up to the reach or the first line end.
template <typename Bits, typename View>
[[gnu::always_inline]] inline bool FindReach(const Rule& rule, View& view, std::uint64_t text,
                                             Reach& found) {
    std::uint64_t word = (text - rule.origin) / ClassWordBytes;
    unsigned first = static_cast<unsigned>((text - rule.origin) % ClassWordBytes);
    std::size_t wanted = rule.reach;
    for (;; ++word, first = 0) {
        const WordClasses* classes = view.classes(word);
        if (classes == nullptr) {
            return false;
        }
        const std::uint64_t ends = classes->ends & BitsFrom(first);
        const std::uint64_t wordStart = rule.origin + word * ClassWordBytes;
        if (view.accelerated() && classes->starts == AllBits) {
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
        const unsigned count = Bits::count(starts);
        if (count >= wanted) {
            found = {true, wordStart + Bits::select(starts, static_cast<unsigned>(wanted - 1))};
            return true;
        }
        if (ends != 0) {
            found = {false, wordStart + LowestBit(ends)};
            return true;
        }
        wanted -= count;
    }
}

// The last blank in [text, last], in words that have been classified.
template <typename View>
[[gnu::always_inline]] inline bool FindLastBlank(const Rule& rule, View& view, std::uint64_t text,
                                                 std::uint64_t last, std::uint64_t& blank) {
    const std::uint64_t first = (text - rule.origin) / ClassWordBytes;
    std::uint64_t word = (last - rule.origin) / ClassWordBytes;
    std::uint64_t mask = BitsUpTo(static_cast<unsigned>((last - rule.origin) % ClassWordBytes));
    for (;;) {
        if (word == first) {
            mask &= BitsFrom(static_cast<unsigned>((text - rule.origin) % ClassWordBytes));
        }
        const std::uint64_t blanks = view.classified(word).blanks & mask;
        if (blanks != 0) {
            blank = rule.origin + word * ClassWordBytes + HighestBit(blanks);
            return true;
        }
        if (word == first) {
            return false;
        }
        --word;
        mask = AllBits;
    }
}

// The current text up to `end` goes out as it stands, joined to the lines kept back before it,
// so that a source whose lines fit passes through in large copies.
template <typename View>
[[gnu::always_inline]] inline void PassThrough(const Rule& rule, View& view, Front& front,
                                               std::uint64_t end) {
    if (front.runEnd != front.text) {
        FlushRun(rule, view, front);
        front.runStart = front.text;
    }
    front.runEnd = end;
    front.text = end;
}

// Writes the current text up to `end` as one line.
template <typename View>
[[gnu::always_inline]] inline void WriteLine(const Rule& rule, View& view, Front& front,
                                             std::uint64_t end) {
    FlushRun(rule, view, front);
    const auto size = static_cast<std::size_t>(end - front.text);
    if (view.accelerated()) {
        rule.destination->writeLineFromSlack(view.at(front.text), size);
    } else {
        rule.destination->writeLine(view.at(front.text), size);
    }
}

// The current text fits and ends at `end` with `terminator`: written unchanged, or passed
// through when it already ends as the written lines do.
template <typename View>
[[gnu::always_inline]] inline void EndFittingLine(const Rule& rule, View& view, Front& front,
                                                  std::uint64_t end, Terminator terminator) {
    const std::uint64_t next = end + LengthOf(terminator);
    front.lastAsWritten = EndsAsWritten(terminator, rule.ending);
    front.lastWhole = !front.midLine;
    if (view.accelerated() && front.lastAsWritten) {
        PassThrough(rule, view, front, next);
    } else {
        WriteLine(rule, view, front, end);
        front.text = next;
    }
    front.midLine = false;
}

// One step of the rule at the front: the current text fits and is written as one line; or it is
// cut at the last blank among its first width + 1 characters, the piece before the blank is
// written and the blank dropped; or no blank lies within reach, and the view writes the piece
// whole. False when the view cannot see as far as the step needs, with nothing done.
template <typename Bits, typename View>
[[gnu::always_inline]] inline bool WrapStep(const Rule& rule, View& view, Front& front) {
    Reach reach;
    if (!FindReach<Bits>(rule, view, front.text, reach)) {
        return false;
    }
    if (!reach.cut) {
        Terminator terminator = Terminator::None;
        if (!view.terminatorAt(reach.at, terminator)) {
            return false;
        }
        EndFittingLine(rule, view, front, reach.at, terminator);
        return true;
    }
    std::uint64_t blank = 0;
    if (FindLastBlank(rule, view, front.text, reach.at, blank)) {
        WriteLine(rule, view, front, blank);
        front.text = blank + 1;
        front.midLine = true;
        return true;
    }
    return view.writeOverlongPiece(front, reach.at);
}

// Works on source offsets: the buffered bytes are classified a chunk at a time into bit masks
// (character starts, blanks, line ends) indexed by offset, and every cut is found in those
// masks. The masks of a word stay valid when the reader moves or grows its buffer.
//
// `run` is the rule as it stands: one step after the other, each classifying and reading as far
// as it needs. Unless turned off, accelerators take the common cases before each step: a batch
// of steps over what has been classified, with its state in locals; runs of lines that already
// end as written, found a word at a time; reaches in ASCII words taken as distances; and short
// pieces copied in blocks of a fixed size.
class LineWrapper {
public:
    LineWrapper(TextReader& source, TextWriter& destination, LineWidth width,
                const WrapSettings& settings)
        : source_(source),
          rule_{&destination, 0, static_cast<std::size_t>(std::max<int>(width, 0)) + 1,
                destination.lineEnding(), settings.accelerated},
          path_(CanRun(settings.path) ? settings.path : ClassifierPath::Portable),
#ifdef FOLDWRIGHT_COUNTING_BITS
          countsBitsFast_(path_ == ClassifierPath::Avx2 && ThisProcessor().fastBitCounting),
#endif
          ring_(2 * ChunkWords) {
    }

    WrapResult run() {
        copyByteOrderMark();
        rule_.origin = source_.position();
        front_.text = front_.runStart = front_.runEnd = rule_.origin;
        while (front_.midLine || !atEnd()) {
            if (rule_.accelerated) {
                wrapClassified();
                if (!front_.midLine && atEnd()) {
                    break;
                }
            }
            ReadingView view{*this};
            WrapStep<PortableBits>(rule_, view, front_);
            consumeToFront();
        }
        return result_;
    }

private:
    // The steps' view of the source while they read and classify as they go. The buffer may move
    // at every look at a word that has not been classified yet.
    struct ReadingView {
        LineWrapper& wrapper;

        bool accelerated() const { return wrapper.rule_.accelerated; }
        const WordClasses* classes(std::uint64_t word) { return &wrapper.classesOf(word); }
        const WordClasses& classified(std::uint64_t word) const {
            return wrapper.ring_[RingSlot(word, wrapper.ringMask_)];
        }
        const char* at(std::uint64_t offset) const { return wrapper.at(offset); }
        bool terminatorAt(std::uint64_t end, Terminator& terminator) {
            terminator = wrapper.terminatorAt(end);
            return true;
        }
        bool writeOverlongPiece(Front& front, std::uint64_t last) {
            front.midLine = wrapper.writeOverlongPiece(last);
            return true;
        }
    };

    // The accelerators' view: what has been classified so far, in a buffer that does not move.
    struct ClassifiedView {
        const WordClasses* ring;
        std::uint64_t ringMask;
        std::uint64_t endWord;
        // Bytes before `limit` are classified and buffered, and so is the one at `limit` unless
        // the source ends there.
        std::uint64_t limit;
        const char* bytes;
        std::uint64_t bytesOffset;  // source offset of `bytes`

        static constexpr bool accelerated() { return true; }
        const WordClasses* classes(std::uint64_t word) const {
            return word < endWord ? ring + RingSlot(word, ringMask) : nullptr;
        }
        const WordClasses& classified(std::uint64_t word) const {
            return ring[RingSlot(word, ringMask)];
        }
        const char* at(std::uint64_t offset) const { return PointerAt(bytes, bytesOffset, offset); }
        bool terminatorAt(std::uint64_t end, Terminator& terminator) const {
            if (end + 1 >= limit) {
                return false;
            }
            const char* byte = at(end);
            terminator = TerminatorOf(byte[0] == '\r', [byte] { return byte[1] == '\n'; });
            return true;
        }
        static bool writeOverlongPiece(Front&, std::uint64_t) { return false; }
    };

    // Only at the very start: a wrapping that goes on where an earlier one paused finds the same
    // bytes a character like any other.
    void copyByteOrderMark() {
        if (source_.position() == 0 && StartsWithUtf8ByteOrderMark(source_)) {
            rule_.destination->write(Utf8ByteOrderMark.data(), Utf8ByteOrderMark.size());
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

    // The reader's front brought to the front of the current text, as reading and classifying
    // need it.
    void consumeToFront() {
        source_.consume(static_cast<std::size_t>(front_.text - source_.position()));
    }

    // Steps over what has been classified, for as long as that is all they need, with the lines
    // that already end as written taken a word at a time. Leaves to the plain step a piece with
    // no blank within reach, and a line end or terminator at the edge of what has been
    // classified.
    void wrapClassified() {
#ifdef FOLDWRIGHT_COUNTING_BITS
        if (countsBitsFast_) {
            wrapClassifiedCounting();
            return;
        }
#endif
        wrapClassifiedWith<PortableBits>();
    }

#ifdef FOLDWRIGHT_COUNTING_BITS
    [[CountingTarget, gnu::noinline]] void wrapClassifiedCounting() {
        wrapClassifiedWith<CountingBits>();
    }
#endif

    template <typename Bits>
    [[gnu::always_inline]] void wrapClassifiedWith() {
        ClassifiedView view{ring_.data(),    ringMask_,
                            endWord_,        ended_ ? sourceEnd_ : offsetOf(endWord_),
                            source_.begin(), source_.position()};
        const Rule rule = rule_;
        Front front = front_;
        const bool wordWide = rule.reach > ClassWordBytes;
        // Words of source bytes only: the last ones of a source that has ended hold its end,
        // marked as a line end where no byte is.
        const std::uint64_t wholeWords = ended_ ? tailWord_ : endWord_;
        do {
            // Each tried where the line before took the same way, which keeps other sources
            // from paying.
            if (front.midLine) {
                continue;
            }
            if (front.lastAsWritten && wordWide) {
                const std::uint64_t end =
                    FindAsWrittenEnd(view.ring, view.ringMask, wholeWords, rule.origin, front.text,
                                     rule.reach - 1, rule.ending);
                if (end != front.text) {
                    PassThrough(rule, view, front, end);
                }
            } else if (!front.lastAsWritten && front.lastWhole) {
                RewriteFittingLines(rule, view, front, wholeWords);
            }
        } while (WrapStep<Bits>(rule, view, front));
        front_ = front;
        consumeToFront();
    }

    // No blank among the first width + 1 characters, the last of which starts at `last`: the
    // piece runs to the next blank or to the end of the line, written as it is classified, so
    // that it streams through however long it is. Returns whether the line goes on.
    bool writeOverlongPiece(std::uint64_t last) {
        ++result_.overlongLines;
        consumeToFront();
        std::uint64_t word = wordOf(last);
        std::uint64_t from = BitsFrom(bitOf(last));
        for (;;) {
            if (word >= endWord_ && !ended_) {
                const std::uint64_t known = offsetOf(endWord_);
                flushRun();
                rule_.destination->write(at(front_.text),
                                         static_cast<std::size_t>(known - front_.text));
                front_.text = known;
                consumeToFront();
            }
            const WordClasses& classes = classesOf(word);
            const std::uint64_t stops = (classes.blanks | classes.ends) & from;
            if (stops != 0) {
                const std::uint64_t stop = offsetOf(word) + LowestBit(stops);
                ReadingView view{*this};
                WriteLine(rule_, view, front_, stop);
                if ((classes.blanks & stops & (0 - stops)) != 0) {
                    front_.text = stop + 1;
                    return true;
                }
                front_.text = stop + LengthOf(terminatorAt(stop));
                return false;
            }
            ++word;
            from = AllBits;
        }
    }

    // The terminator at `end`.
    Terminator terminatorAt(std::uint64_t end) {
        if (ended_ && end == sourceEnd_) {
            return Terminator::None;
        }
        return TerminatorOf(*at(end) == '\r', [this, end] {
            classesOf(wordOf(end + 1));  // reads the byte after the CR if the source has one
            return !(ended_ && end + 1 == sourceEnd_) && *at(end + 1) == '\n';
        });
    }

    void flushRun() {
        ReadingView view{*this};
        FlushRun(rule_, view, front_);
    }

    // The buffered byte at a source offset at or after the reader's front, or in the kept-back
    // lines.
    const char* at(std::uint64_t offset) const {
        return PointerAt(source_.begin(), source_.position(), offset);
    }

    std::uint64_t wordOf(std::uint64_t offset) const {
        return (offset - rule_.origin) / ClassWordBytes;
    }
    unsigned bitOf(std::uint64_t offset) const {
        return static_cast<unsigned>((offset - rule_.origin) % ClassWordBytes);
    }
    std::uint64_t offsetOf(std::uint64_t word) const {
        return rule_.origin + word * ClassWordBytes;
    }

    // Valid until the next call.
    const WordClasses& classesOf(std::uint64_t word) {
        if (word >= endWord_) [[unlikely]] {
            return classesAhead(word);
        }
        return ring_[RingSlot(word, ringMask_)];
    }

    const WordClasses& classesAhead(std::uint64_t word) {
        consumeToFront();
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
    Rule rule_;
    ClassifierPath path_;
#ifdef FOLDWRIGHT_COUNTING_BITS
    bool countsBitsFast_;  // the steps over what has been classified count with CountingBits
#endif
    // The classes of words up to `endWord_`, by word number modulo the ring's size, a power of
    // two; those from the front's word on are kept.
    std::vector<WordClasses> ring_;
    std::size_t ringMask_ = 2 * ChunkWords - 1;
    std::uint64_t endWord_ = 0;
    ClassifierCarry carry_;
    bool ended_ = false;           // the source has been classified to its end
    std::uint64_t sourceEnd_ = 0;  // its offset then
    std::uint64_t tailWord_ = 0;   // and the first word of its last bytes
    Front front_;
    WrapResult result_;
};

}  // namespace
}  // namespace wrapping

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width) {
    return WrapLines(source, destination, width, WrapSettings{});
}

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width,
                     const WrapSettings& settings) {
    return wrapping::LineWrapper(source, destination, width, settings).run();
}

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width,
                     const TextMeasure& measure) {
    if (MeasuresCharactersAlone(measure)) {
        return WrapLines(source, destination, width);
    }
    return WrapMeasuredTextInChunks(source, destination, width, measure,
                                    LineChunkingForThisMachine());
}

}  // namespace foldwright

#include "conversion/wrapping/MeasuredWrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/GraphemeBoundaries.h"
#include "conversion/wrapping/ByteOrderMark.h"
#include "conversion/wrapping/CjkBreaks.h"
#include "conversion/wrapping/ClusterWidth.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/LinePrefix.h"
#include "conversion/wrapping/LoneSequences.h"
#include "conversion/wrapping/PlainStretches.h"
#include "conversion/wrapping/Utf8.h"
#include "conversion/wrapping/WrapState.h"

namespace foldwright {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
// A stray byte: a cluster of its own (as a control is), one column wide.
constexpr unicode::CharacterProperties StrayByte{
    static_cast<std::uint8_t>(static_cast<unsigned>(unicode::GraphemeBreak::Control) |
                              static_cast<unsigned>(unicode::WidthClass::One) << 6)};
// The longest character, which must be buffered whole before it is decoded.
constexpr std::size_t LongestCharacter = 4;

// A unit of text measured: a grapheme cluster, or a character when characters are counted.
struct Unit {
    std::uint32_t bytes;    // in the source, after the unit before it; 0 once written
    std::uint32_t columns;  // unless a tab, whose width depends on where it stands
    bool blank;             // a lone blank, where a line may break, dropping it
    bool tab;
    bool breakBefore;  // the finder of breaks allows one before it, dropping nothing
    bool inPrefix;     // in the prefix of the line's first piece, where no break is
};

// The code point at `p`, `length` bytes, or U+FFFD for a stray byte.
char32_t Decode(const char* p, std::size_t length) {
    if (length == 1 && static_cast<unsigned char>(*p) >= 0x80) {
        return ReplacementCharacter;
    }
    return CodePoint(std::string_view(p, length));
}

// CharLength, with the sequences of most text told in place: two bytes, and three that start
// with a lead byte whose second byte may be any continuation byte (not E0 or ED).
std::size_t CommonSequenceLength(const char* p, std::size_t have) {
    const auto byte = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    if (have >= LongestCharacter) {
        if (byte(0) >= 0xC2 && byte(0) <= 0xDF && continuation(1)) {
            return 2;
        }
        if (byte(0) >= 0xE1 && byte(0) <= 0xEF && byte(0) != 0xED && continuation(1) &&
            continuation(2)) {
            return 3;
        }
    }
    return CharLength(p, p + have);
}

class MeasuredWrapper {
public:
    MeasuredWrapper(TextReader& source, TextWriter& destination, LineWidth width,
                    const TextMeasure& measure, BreakOpportunities* breaks,
                    const MeasuredLimits& limits)
        : source_(source),
          destination_(destination),
          width_(static_cast<std::uint64_t>(std::max<int>(width, 0))),
          measure_(measure),
          tabWidth_(static_cast<std::uint64_t>(std::max(measure.tabWidth, 1))),
          columns_(measure.count == Count::Columns),
          breaks_(breaks),
          limits_(limits),
          lone_(LoneSequencesFor(measure.count, measure.ambiguousWide)) {}

    WrapResult run() {
        if (source_.position() == 0 && StartsWithUtf8ByteOrderMark(source_)) {
            destination_.write(Utf8ByteOrderMark.data(), Utf8ByteOrderMark.size());
            source_.consume(Utf8ByteOrderMark.size());
        }
        next_ = runStart_ = runEnd_ = queueStart_ = queueEnd_ = source_.position();
        for (;;) {
            std::size_t have = ahead();
            if (have < LongestCharacter) {
                have = readAhead(LongestCharacter);
            }
            if (have == 0) {
                break;
            }
            if (!lineOpen_) {
                startLine();
            }
            const char* p = at(next_);
            if (*p == '\r' || *p == '\n') {
                const bool crLf = *p == '\r' && have > 1 && p[1] == '\n';
                endLine();
                next_ += crLf ? 2 : 1;
                continue;
            }
            if (wrapLane(p, have)) {
                continue;
            }
            if (const std::size_t plain = plainAsciiAt(p, have); plain > 0) {
                takePlainAscii(plain);
                continue;
            }
            const std::size_t length = CommonSequenceLength(p, have);
            const char32_t c = Decode(p, length);
            const unicode::CharacterProperties properties =
                c == ReplacementCharacter && length == 1 ? StrayByte : unicode::PropertiesOf(c);
            takeCodePoint(c, properties, length);
            next_ += length;
        }
        if (lineOpen_) {
            endLine();
        }
        flushRun();
        // A wrapping that goes on after a pause starts where this one ended.
        source_.consume(static_cast<std::size_t>(next_ - source_.position()));
        return result_;
    }

private:
    // --- Reading: bytes stay in the reader's buffer from the first one not yet written on.

    std::size_t ahead() const {
        return source_.available() - static_cast<std::size_t>(next_ - source_.position());
    }

    // Reads until `count` bytes from the next one are buffered, or the source ends (or pauses);
    // what has been decided is written first, since reading may move the buffer.
    std::size_t readAhead(std::size_t count) {
        if (ended_) {
            return ahead();
        }
        flushRun();
        source_.consume(static_cast<std::size_t>(keptFrom() - source_.position()));
        const std::size_t wanted = static_cast<std::size_t>(next_ - source_.position()) + count;
        if (source_.require(wanted) < wanted) {
            ended_ = true;
        }
        return ahead();
    }

    // The first byte that must stay buffered: of the units held back, or of the cluster.
    std::uint64_t keptFrom() const {
        std::uint64_t from = next_;
        if (inCluster_ && !passingThrough_) {
            from = std::min(from, clusterStart_);
        }
        if (plainBytes_ != 0) {
            from = std::min(from, plainStart_);
        }
        if (queueEnd_ != queueStart_) {
            from = std::min(from, queueStart_);
        }
        return from;
    }

    const char* at(std::uint64_t offset) const {
        return wrapping::PointerAt(source_.begin(), source_.position(), offset);
    }

    // --- Writing: bytes that go out as they stand gather in one run of the source.

    void emit(std::uint64_t from, std::uint64_t to) {
        if (from == to) {
            return;
        }
        if (from != runEnd_) {
            flushRun();
            runStart_ = from;
        }
        runEnd_ = to;
    }

    void flushRun() {
        if (runEnd_ != runStart_) {
            destination_.write(at(runStart_), static_cast<std::size_t>(runEnd_ - runStart_));
        }
        runStart_ = runEnd_;
    }

    // The run with the line end after it, copied in whole blocks where the reader's buffer may
    // be read past the run (as the fast path copies its pieces), with no call for most lines.
    void writeLineEnd() {
        if (runEnd_ != runStart_) {
            destination_.writeLineFromSlack(at(runStart_),
                                            static_cast<std::size_t>(runEnd_ - runStart_));
            runStart_ = runEnd_;
            return;
        }
        destination_.writeLineEnd();
    }

    // --- Lines and their prefixes.

    void startLine() {
        lineOpen_ = true;
        lineStart_ = next_;
        boundaries_.reset();
        if (breaks_ != nullptr) {
            breaks_->startLine();
        }
        findPrefix();
        startPiece(0);
    }

    // The prefix is found in the line's first bytes, as many as a prefix that may be carried
    // can have: each of its characters takes a column at least, and has four bytes at most.
    void findPrefix() {
        prefix_ = {};
        carriedColumns_ = 0;
        if (measure_.prefix == Prefix::None) {
            return;
        }
        const std::size_t limit = LongestCharacter * static_cast<std::size_t>(width_ / 2 + 2);
        std::string_view bytes(at(next_), std::min(ahead(), limit));
        if (bytes.find_first_of("\r\n") == std::string_view::npos && bytes.size() < limit) {
            const std::size_t have = readAhead(limit);  // which may move the buffer
            bytes = std::string_view(at(next_), std::min(have, limit));
        }
        bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
        LinePrefix found = FindLinePrefix(bytes, measure_.prefix, columns_);
        const std::string_view bullet = bytes.substr(found.bulletAt, found.bulletLength);
        found.carried.append(static_cast<std::size_t>(measureText(bullet, 0)), ' ');
        const std::uint64_t columns = measureText(found.carried, 0);
        if (columns * 2 <= width_) {
            prefix_ = std::move(found);
            carriedColumns_ = columns;
        }
    }

    // The columns (or characters) of a text without clusters that start at column `column`.
    std::uint64_t measureText(std::string_view text, std::uint64_t column) const {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = CharLength(text.data() + i, text.data() + text.size());
            const char32_t c = Decode(text.data() + i, length);
            column += columns_ && c == Tab ? tabAdvance(column)
                      : columns_           ? CodePointWidth(unicode::PropertiesOf(c), wide())
                                           : 1;
            i += length;
        }
        return column;
    }

    std::uint64_t tabAdvance(std::uint64_t column) const { return tabWidth_ - column % tabWidth_; }
    bool wide() const { return measure_.ambiguousWide; }

    void endLine() {
        if (inCluster_) {
            completeCluster();
        }
        flushPlain();
        emitHeld(units_.size());
        writeLineEnd();
        lineOpen_ = false;
    }

    // A piece of a line starts at `column`: the line's first, or a continuation after a cut.
    void startPiece(std::uint64_t column) {
        column_ = column;
        textStarted_ = false;
        hasCandidate_ = false;
        overlong_ = false;
    }

    // --- Code points into units.

    // How many bytes from `p` are printable ASCII characters that are clusters of their own, a
    // column each, where nothing else looks at them: none of them the last byte buffered or
    // followed by a byte that might join it (not ASCII), nor in the prefix and past it at once.
    std::size_t plainAsciiAt(const char* p, std::size_t have) const {
        if (breaks_ != nullptr || (columns_ && !boundaries_.breaksBeforeOther())) {
            return 0;
        }
        std::size_t count = 0;
        while (count + 1 < have && IsPrintableAscii(p[count]) &&
               static_cast<unsigned char>(p[count + 1]) < 0x80) {
            ++count;
        }
        const std::uint64_t inLine = next_ - lineStart_;
        if (inLine < prefix_.length) {
            count = std::min<std::size_t>(count, static_cast<std::size_t>(prefix_.length - inLine));
        }
        return count;
    }

    static bool IsPrintableAscii(char c) { return c > ' ' && c < 0x7F; }
    static bool IsPrintableOrBlank(char c) { return c >= ' ' && c < 0x7F; }

    // --- The lane: text whose code points the tables tell, wrapped with the rule's state in
    // locals. Most text is printable ASCII, blanks, and code points of two or three bytes that
    // are clusters of their own or marks that join them; the lane takes a run of these in one
    // loop, a cluster (or an ASCII word) at a time, until a byte that needs the steps above.

    // Clusters measured together, not yet taken by the rule: none of them a place to break but
    // maybe the first.
    struct LaneUnit {
        std::uint64_t start;
        std::uint64_t columns;
        bool blank;
        bool breakBefore;
    };

    // The rule's state while the lane runs.
    struct LanePiece {
        std::uint64_t column = 0;
        bool overlong = false;
        bool textStarted = false;
        bool hasCandidate = false;
        bool candidateBlank = false;
        std::uint64_t candidateAt = 0;      // where the place to break is: its unit's start
        std::uint64_t candidateColumn = 0;  // the column before that unit
        std::uint64_t emitted = 0;          // the bytes before it are written or in the run
    };

    // Wraps the run of text at `p` that the lane takes, from where the cluster before it is
    // complete; false when it takes nothing, as when the first code point may join that cluster.
    bool wrapLane(const char* p, std::size_t have) {
        if (have <= 2 * LongestCharacter || next_ - lineStart_ < prefix_.length ||
            (inCluster_ && !boundaries_.breaksBeforeOther())) {
            return false;
        }
        const LoneSequence first = LoneSequenceAt(lone_, p);
        if (first.length == 0 || first.mark) {
            return false;  // it may join the cluster before it
        }
        if (inCluster_ && columns_ && IsHangulSyllable(first.code)) {
            return false;  // the cluster may be a leading consonant, which joins a syllable
        }
        LineBreakState* const rules = breaks_ != nullptr ? breaks_->cjkBreakState() : nullptr;
        if (breaks_ != nullptr && rules == nullptr) {
            return false;
        }
        if (inCluster_) {
            completeCluster();
        }
        flushPlain();
        LanePiece piece;
        if (!enterLane(piece)) {
            return false;
        }
        const std::uint64_t start = next_;
        const std::uint64_t end = rules != nullptr ? runLane<true>(piece, p, have, rules)
                                                   : runLane<false>(piece, p, have, nullptr);
        leaveLane(piece, end);
        return end != start;
    }

    // Whether the sequence at `p` starts a cluster that no rule joins to the one before it, and
    // that the lane takes: a blank, printable ASCII, or a lone code point of the tables.
    static bool StartsLoneCluster(const LoneSequences& tables, const char* p) {
        const LoneSequence sequence = LoneSequenceAt(tables, p);
        return sequence.length != 0 && !sequence.mark;
    }

    // The rule's state in locals, from the piece so far: what is held must be a place to break
    // and units after it, measured, with no tab (whose width would change after a cut).
    bool enterLane(LanePiece& piece) {
        piece.column = column_;
        piece.overlong = overlong_;
        piece.textStarted = textStarted_;
        piece.emitted = next_;
        if (units_.size() == head_) {
            units_.clear();  // a cut may have left the units before it
            head_ = processed_ = 0;
            return true;
        }
        if (!hasCandidate_ || queueEnd_ != next_ || processed_ != units_.size()) {
            return false;
        }
        std::uint64_t columns = 0;
        for (std::size_t i = head_; i < units_.size(); ++i) {
            if (units_[i].tab) {
                return false;
            }
            columns += units_[i].columns;
        }
        piece.hasCandidate = true;
        piece.candidateBlank = candidateBlank_;
        piece.candidateAt = piece.emitted = queueStart_;
        piece.candidateColumn = column_ - columns;
        units_.clear();
        head_ = processed_ = 0;
        hasCandidate_ = false;
        queueStart_ = queueEnd_ = next_;
        return true;
    }

    // The locals back into the state of the steps, up to `end`: what is held becomes units
    // again, the place to break and the units after it as one.
    void leaveLane(const LanePiece& piece, std::uint64_t end) {
        if (piece.hasCandidate) {
            emit(piece.emitted, piece.candidateAt);
            const auto bytes = static_cast<std::uint32_t>(end - piece.candidateAt);
            const auto columns = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(piece.column - piece.candidateColumn, UINT32_MAX));
            if (piece.candidateBlank) {
                units_.push_back({1, 1, true, false, false, false});
                if (bytes > 1) {
                    units_.push_back({bytes - 1, columns - 1, false, false, false, false});
                }
            } else {
                units_.push_back({bytes, columns, false, false, true, false});
            }
            head_ = 0;
            processed_ = units_.size();
            queueStart_ = piece.candidateAt;
            queueEnd_ = end;
            hasCandidate_ = true;
            candidateBlank_ = piece.candidateBlank;
        } else {
            emit(piece.emitted, end);
        }
        column_ = piece.column;
        overlong_ = piece.overlong;
        textStarted_ = piece.textStarted;
        if (end != next_) {
            boundaries_.passOther();  // after clusters of Other, or Other and Extend
        }
        next_ = end;
    }

    // The lane's loop over the bytes at `p` (at `next_`), with the finder's state in `rules`
    // when it judges breaks. The cluster it ends on is left to the steps when the code point
    // after it may join it; returns where what it took ends.
    template <bool JudgesBreaks>
    std::uint64_t runLane(LanePiece& piece, const char* p, std::size_t have,
                          LineBreakState* rules) {
        const std::uint64_t base = next_;
        // Room after the last sequence begun for one more to be looked at whole.
        const std::size_t limit = have - 2 * LongestCharacter;
        CjkBreakRun judge = JudgesBreaks ? CjkBreakRun(*rules) : CjkBreakRun(LineBreakState{});
        // What the judge had judged before the last cluster's first code point.
        CjkBreakRun::Mark beforeLast = judge.mark();
        LaneUnit unit{};
        bool pending = false;
        std::size_t lastCluster = 0;  // where the last cluster of `unit` starts
        std::uint64_t lastColumns = 0;
        // A cluster that starts at `at`: into the unit, unless a place to break is before it.
        const auto startCluster = [&](std::size_t at, std::uint64_t columns, bool blank,
                                      bool breakBefore) {
            if (pending && !blank && !breakBefore && !unit.blank) {
                unit.columns += columns;
            } else {
                if (pending) {
                    takeLaneUnit(piece, unit, base + at);
                }
                unit = {base + at, columns, blank, breakBefore};
                pending = true;
            }
            lastCluster = at;
            lastColumns = columns;
        };
        std::size_t i = 0;
        while (i < limit) {
            const auto byte = static_cast<unsigned char>(p[i]);
            if (byte == ' ') {
                if constexpr (JudgesBreaks) {
                    beforeLast = judge.mark();
                    judge.breakBefore(' ');  // never: the blank's break is the blank rule's
                } else {
                    // Where plain text follows, a piece at a time instead of a word.
                    if (pending) {
                        takeLaneUnit(piece, unit, base + i);
                        pending = false;
                    }
                    if (const std::size_t after = stridePlain(piece, p, i, limit); after != i) {
                        i = after;
                        continue;
                    }
                }
                startCluster(i, 1, true, false);
                ++i;
                continue;
            }
            if (byte < 0x80) {
                if (!IsPrintableAscii(p[i])) {
                    break;
                }
                // An ASCII word: after its first letter no break, for it has no CJK character.
                const std::size_t length = PrintableWordLength(p + i, limit - i);
                bool breakBefore = false;
                if constexpr (JudgesBreaks) {
                    beforeLast = judge.mark();
                    breakBefore = judge.breakBefore(byte);
                    if (length > 1) {
                        judge.passAscii(p + i + 1, length - 2);
                        beforeLast = judge.mark();
                        judge.passAscii(p + i + length - 1, 1);
                    }
                }
                startCluster(i, length, false, breakBefore);
                lastCluster = i + length - 1;
                lastColumns = 1;
                i += length;
                continue;
            }
            const LoneSequence sequence = LoneSequenceAt(lone_, p + i);
            if (sequence.length == 0) {
                break;
            }
            if (sequence.mark) {
                if (i + sequence.length - lastCluster > limits_.clusterBytes) {
                    break;  // a cluster too long to hold, which the steps pass through
                }
                if constexpr (JudgesBreaks) {
                    judge.breakBefore(sequence.code);
                }
                unit.columns += sequence.columns;
                unit.blank = false;  // a blank with a mark is no place to break
                lastColumns += sequence.columns;
            } else {
                bool breakBefore = false;
                if constexpr (JudgesBreaks) {
                    beforeLast = judge.mark();
                    breakBefore = judge.breakBefore(sequence.code);
                }
                startCluster(i, sequence.columns, false, breakBefore);
            }
            i += sequence.length;
        }
        std::uint64_t end = base + i;
        if (pending) {
            // Printable ASCII, a blank, a tab, a control or a line end joins nothing before it.
            const bool mayJoin =
                static_cast<unsigned char>(p[i]) >= 0x80 && !StartsLoneCluster(lone_, p + i);
            if (!mayJoin) {
                takeLaneUnit(piece, unit, end);
            } else {
                end = base + lastCluster;
                if constexpr (JudgesBreaks) {
                    judge.backTo(beforeLast);
                }
                if (end > unit.start) {
                    unit.columns -= lastColumns;
                    takeLaneUnit(piece, unit, end);
                }
            }
        }
        if constexpr (JudgesBreaks) {
            judge.store(*rules);
        }
        return end;
    }

    // --- Plain text in strides: the lane's rule a piece at a time where every byte is printable
    // ASCII or a blank, each a cluster of one column (none of them joined by a mark, as the byte
    // after the last one looked at is plain too), as the fast path wraps: the byte that makes
    // the piece too wide is `width - column` bytes on, and the cut is at the last blank before
    // it, found eight bytes at a time. Returns where it stopped, after which the text is measured
    // by the lane's steps; `i` when it took nothing.
    std::size_t stridePlain(LanePiece& piece, const char* p, std::size_t i, std::size_t limit) {
        const std::uint64_t base = next_;
        std::size_t plainTo = i;  // the bytes before it are known to be plain
        for (;;) {
            if (piece.overlong && !endOverlongStride(piece, p, i, limit)) {
                return i;
            }
            const auto room = static_cast<std::size_t>(width_ - piece.column);
            const std::size_t wanted = std::min(room + 2, limit - i);
            if (plainTo < i + wanted) {
                plainTo = PlainEnd(p, std::max(plainTo, i), limit);
            }
            const std::size_t plain = std::min(plainTo - i, wanted);
            if (plain < room + 2) {
                return takePlain(piece, p, i, plain == 0 ? i : i + plain - 1);
            }
            if (piece.hasCandidate && base + i + room + 2 - piece.candidateAt > limits_.heldBytes) {
                return i;  // held long: the steps give the break up where they would
            }
            const std::size_t over = i + room;
            const void* blank = p[over] == ' ' ? p + over : LastBlank(p + i, room);
            if (blank != nullptr) {
                const auto at = static_cast<std::size_t>(static_cast<const char*>(blank) - p);
                laneCut(piece, base + at, true);
                piece.column = carriedColumns_;
                piece.hasCandidate = false;
                piece.textStarted = true;
                i = at + 1;
            } else if (piece.hasCandidate) {
                return i;  // the place to break is before the stride: the steps cut there
            } else {
                ++result_.overlongLines;
                piece.overlong = true;
                i = over;
            }
        }
    }

    // An overlong piece runs on to its next blank, which ends it (dropped); false when the plain
    // text ends first, or the blank has a mark after it.
    bool endOverlongStride(LanePiece& piece, const char* p, std::size_t& i, std::size_t limit) {
        const std::size_t at = i + PrintableWordLength(p + i, limit - i);
        if (at >= limit || p[at] != ' ' || !IsPrintableOrBlank(p[at + 1])) {
            return false;
        }
        endOverlongPiece(piece, {next_ + at, 1, true, false});
        piece.textStarted = true;
        i = at + 1;
        return true;
    }

    // The plain bytes from `i` to `end`, which fit in the piece: counted, and the last blank
    // among them is its place to break.
    std::size_t takePlain(LanePiece& piece, const char* p, std::size_t i, std::size_t end) {
        if (end == i) {
            return i;
        }
        if (const void* blank = LastBlank(p + i, end - i); blank != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(blank) - p);
            piece.hasCandidate = true;
            piece.candidateBlank = true;
            piece.candidateAt = next_ + at;
            piece.candidateColumn = piece.column + (at - i);
        }
        piece.column += end - i;
        piece.textStarted = true;
        return end;
    }

    // The last blank among the `count` bytes at `p`, or null: eight bytes at a time from the end,
    // each byte that equals the blank told exactly by its high bit (no carry crosses a byte).
    static const char* LastBlank(const char* p, std::size_t count) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7F;
            constexpr std::uint64_t Blanks = 0x2020202020202020;
            for (; count >= 8; count -= 8) {
                std::uint64_t word;
                std::memcpy(&word, p + count - 8, sizeof word);
                const std::uint64_t x = word ^ Blanks;
                const std::uint64_t zero = ~(((x & Lows) + Lows) | x | Lows);
                if (zero != 0) {
                    return p + count - 8 + (63 - std::countl_zero(zero)) / 8;
                }
            }
        }
        for (; count > 0; --count) {
            if (p[count - 1] == ' ') {
                return p + count - 1;
            }
        }
        return nullptr;
    }

    // Where the printable ASCII and blanks from `from` end, before `limit`: looked for in a few
    // kilobytes at once on vectors (the plain lines' bytes, then the first line end among them),
    // for a stride's pieces to come.
    static std::size_t PlainEnd(const char* p, std::size_t from, std::size_t limit) {
        constexpr std::size_t Window = 4096;
        const char* start = p + from;
        const std::size_t plain = FirstNotPlain(start, std::min(Window, limit - from));
        return static_cast<std::size_t>(FirstLineEndByte(start, start + plain) - p);
    }

    // The rule on a unit that the lane has measured, which ends at `end`: as `take` has it.
    [[gnu::always_inline]] void takeLaneUnit(LanePiece& piece, LaneUnit unit, std::uint64_t end) {
        if (piece.overlong) {
            if (!unit.blank && !unit.breakBefore) {
                return;  // the piece runs on to the next place to break
            }
            endOverlongPiece(piece, unit);
            if (unit.blank) {
                return;
            }
        }
        if (unit.blank || (unit.breakBefore && piece.textStarted)) {
            piece.hasCandidate = true;
            piece.candidateBlank = unit.blank;
            piece.candidateAt = unit.start;
            piece.candidateColumn = piece.column;
        }
        piece.textStarted = true;
        piece.column += unit.columns;
        if (piece.hasCandidate && end - piece.candidateAt > limits_.heldBytes) {
            piece.hasCandidate = false;  // held too long: the break is given up
        }
        if (piece.column > width_) {
            overflowLane(piece, end);
        }
    }

    // An overlong piece ends before a place to break, the unit at it.
    [[gnu::noinline]] void endOverlongPiece(LanePiece& piece, LaneUnit unit) {
        laneCut(piece, unit.start, unit.blank);
        piece.overlong = false;
        piece.column = carriedColumns_;
        piece.textStarted = false;
    }

    // The piece is wider than the width with the unit that ends at `end`: cut at its place to
    // break, measuring what follows that place anew; or, with none, overlong.
    [[gnu::noinline]] void overflowLane(LanePiece& piece, std::uint64_t end) {
        if (piece.hasCandidate) {
            laneCut(piece, piece.candidateAt, piece.candidateBlank);
            piece.column = carriedColumns_ + piece.column - piece.candidateColumn -
                           (piece.candidateBlank ? 1 : 0);
            piece.textStarted = end > piece.emitted;
            piece.hasCandidate = false;
            if (piece.column <= width_) {
                return;
            }
        }
        ++result_.overlongLines;
        piece.overlong = true;
    }

    // Ends the written line before `at`, dropping the blank there when `dropBlank`.
    void laneCut(LanePiece& piece, std::uint64_t at, bool dropBlank) {
        emit(piece.emitted, at);
        writeContinuation();
        piece.emitted = at + (dropBlank ? 1 : 0);
    }

    // The bytes from `p` that are printable ASCII other than the blank, at most `most`: eight
    // at a time, in a 64-bit word, where the processor puts the first byte lowest.
    static std::size_t PrintableWordLength(const char* p, std::size_t most) {
        std::size_t length = 0;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t Ones = 0x0101010101010101;
            constexpr std::uint64_t Highs = 0x8080808080808080;
            while (length + 8 <= most) {
                std::uint64_t word;
                std::memcpy(&word, p + length, sizeof word);
                // A byte from 0x21 to 0x7E has its high bit clear, and set once 0x5F is added,
                // and clear once 1 is: a byte below the first that is not carries nothing into
                // the next.
                const std::uint64_t other = (word | ~(word + 0x5F * Ones) | (word + Ones)) & Highs;
                if (other != 0) {
                    return length + static_cast<std::size_t>(std::countr_zero(other)) / 8;
                }
                length += 8;
            }
        }
        while (length < most && IsPrintableAscii(p[length])) {
            ++length;
        }
        return length;
    }

    // Ends the written line and starts a continuation line with the carried prefix.
    void writeContinuation() {
        writeLineEnd();
        if (!prefix_.carried.empty()) {
            destination_.write(prefix_.carried.data(), prefix_.carried.size());
        }
    }

    void takePlainAscii(std::size_t count) {
        if (inCluster_) {
            completeCluster();
        }
        addPlain(next_, static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(count),
                 next_ - lineStart_ < prefix_.length);
        boundaries_.passOther();
        next_ += count;
    }

    void takeCodePoint(char32_t c, unicode::CharacterProperties properties, std::size_t length) {
        const bool boundary = !columns_ || boundaries_.breakBefore(properties);
        const bool breakBefore = breaks_ != nullptr && breaks_->breakBefore(c);
        const unsigned width = !columns_ ? 1 : CodePointWidth(properties, wide());
        if (boundary) {
            if (inCluster_) {
                completeCluster();
            }
            startCluster(c, properties, width, breakBefore);
        } else {
            cluster_.add(c, properties, width);
            clusterBlank_ = false;
            if (passingThrough_) {
                emit(next_, next_ + length);
            }
        }
        clusterEnd_ = next_ + length;
        if (!passingThrough_ && clusterEnd_ - clusterStart_ > limits_.clusterBytes) {
            passThrough();
        }
    }

    void startCluster(char32_t c, unicode::CharacterProperties properties, unsigned width,
                      bool breakBefore) {
        inCluster_ = true;
        passingThrough_ = false;
        clusterStart_ = next_;
        cluster_.start(c, properties, width);
        clusterBlank_ = c == ' ';
        clusterTab_ = columns_ && c == Tab;
        clusterBreak_ = breakBefore;
    }

    // A cluster too long to hold: whatever is held goes out as it stands, and so does the
    // cluster, as it comes; it is measured all the same.
    void passThrough() {
        flushPlain();
        emitHeld(units_.size());
        hasCandidate_ = false;
        emit(clusterStart_, clusterEnd_);
        passingThrough_ = true;
    }

    void completeCluster() {
        inCluster_ = false;
        const std::uint64_t columns = cluster_.columns();
        Unit unit{static_cast<std::uint32_t>(clusterEnd_ - clusterStart_),
                  static_cast<std::uint32_t>(std::min<std::uint64_t>(columns, UINT32_MAX)),
                  clusterBlank_,
                  clusterTab_,
                  clusterBreak_,
                  clusterStart_ - lineStart_ < prefix_.length};
        if (passingThrough_) {
            passingThrough_ = false;
            unit.bytes = 0;
            unit.breakBefore = false;
            flushPlain();
            push(unit, clusterEnd_);
            return;
        }
        if (!unit.blank && !unit.tab && !unit.breakBefore) {
            addPlain(clusterStart_, unit.bytes, unit.columns, unit.inPrefix);
            return;
        }
        flushPlain();
        push(unit, clusterStart_);
    }

    // Clusters where the line cannot break, one after the other, are measured as one unit: the
    // rule asks of them only how wide they are together, since a cut never falls among them.
    void addPlain(std::uint64_t start, std::uint32_t bytes, std::uint32_t columns, bool inPrefix) {
        if (plainBytes_ != 0 && plainInPrefix_ != inPrefix) {
            flushPlain();
        }
        if (plainBytes_ == 0) {
            plainStart_ = start;
            plainInPrefix_ = inPrefix;
        }
        plainBytes_ += bytes;
        plainColumns_ += columns;
        if (plainBytes_ >= limits_.clusterBytes) {
            flushPlain();
        }
    }

    void flushPlain() {
        if (plainBytes_ != 0) {
            const std::uint32_t bytes = plainBytes_;
            plainBytes_ = 0;
            push({bytes, plainColumns_, false, false, false, plainInPrefix_}, plainStart_);
            plainColumns_ = 0;
        }
    }

    // Measures a unit that starts at `start` in the source.
    void push(const Unit& unit, std::uint64_t start) {
        if (units_.size() == head_) {
            queueStart_ = queueEnd_ = start;
        }
        units_.push_back(unit);
        queueEnd_ += unit.bytes;
        while (processed_ < units_.size()) {
            take(units_[processed_]);
        }
    }

    // --- Units into lines: the rule.

    // The next unit not yet measured in its piece.
    void take(Unit unit) {
        if (overlong_) {
            // The piece runs on to the next place to break: a blank, dropped, or a break before
            // a unit, which begins the next piece.
            if (!unit.blank && !unit.breakBefore) {
                emitHeld(processed_ + 1);
                return;
            }
            cut(unit.blank);
            if (unit.blank) {
                return;
            }
        }
        const bool candidate = !unit.inPrefix && (unit.blank || (unit.breakBefore && textStarted_));
        if (candidate) {
            emitHeld(processed_);
            hasCandidate_ = true;
            candidateBlank_ = unit.blank;
        }
        textStarted_ = textStarted_ || !unit.inPrefix;
        column_ += unit.tab ? tabAdvance(column_) : unit.columns;
        ++processed_;
        if (!hasCandidate_) {
            emitHeld(processed_);
        } else if (queueEnd_ - queueStart_ > limits_.heldBytes ||
                   units_.size() - head_ > limits_.heldUnits) {
            emitHeld(processed_);  // held too long: the break is given up
            hasCandidate_ = false;
        }
        if (column_ > width_) {
            if (hasCandidate_) {
                cut(candidateBlank_);
            } else {
                ++result_.overlongLines;
                overlong_ = true;
            }
        }
    }

    // Ends the written line before the first unit held, dropping it if a blank, and measures
    // the units held after it anew on the continuation line.
    void cut(bool dropBlank) {
        if (dropBlank) {
            queueStart_ += units_[head_].bytes;
            ++head_;
        }
        writeContinuation();
        startPiece(carriedColumns_);
        processed_ = head_;
    }

    // Writes the held units before `end` as they stand.
    void emitHeld(std::size_t end) {
        std::uint64_t bytes = 0;
        for (std::size_t i = head_; i < end; ++i) {
            bytes += units_[i].bytes;
        }
        emit(queueStart_, queueStart_ + bytes);
        queueStart_ += bytes;
        head_ = end;
        processed_ = std::max(processed_, head_);
        if (head_ == units_.size()) {
            units_.clear();
            head_ = processed_ = 0;
        } else if (head_ > 4096 && head_ * 2 > units_.size()) {
            units_.erase(units_.begin(), units_.begin() + static_cast<std::ptrdiff_t>(head_));
            processed_ -= head_;
            head_ = 0;
        }
    }

    TextReader& source_;
    TextWriter& destination_;
    const std::uint64_t width_;
    const TextMeasure measure_;
    const std::uint64_t tabWidth_;
    const bool columns_;
    BreakOpportunities* const breaks_;
    const MeasuredLimits limits_;
    const LoneSequences& lone_;
    WrapResult result_;
    bool ended_ = false;

    std::uint64_t next_ = 0;  // the next byte to decode
    std::uint64_t runStart_ = 0;
    std::uint64_t runEnd_ = 0;

    bool lineOpen_ = false;
    std::uint64_t lineStart_ = 0;
    unicode::GraphemeBoundaries boundaries_;
    LinePrefix prefix_;
    std::uint64_t carriedColumns_ = 0;

    // The piece being measured.
    std::uint64_t column_ = 0;
    bool textStarted_ = false;   // a unit past the prefix
    bool hasCandidate_ = false;  // the first unit held is a place to break
    bool candidateBlank_ = false;
    bool overlong_ = false;  // wider than the width with nowhere to break: runs on whole

    // Units held back from `head_` on, their bytes from `queueStart_` to `queueEnd_`: the
    // first is where the piece may break; those from `processed_` on are still to be measured.
    std::vector<Unit> units_;
    std::size_t head_ = 0;
    std::size_t processed_ = 0;
    std::uint64_t queueStart_ = 0;
    std::uint64_t queueEnd_ = 0;

    // The cluster being read.
    bool inCluster_ = false;
    bool passingThrough_ = false;
    std::uint64_t clusterStart_ = 0;
    std::uint64_t clusterEnd_ = 0;
    ClusterWidth cluster_;
    bool clusterBlank_ = false;
    bool clusterTab_ = false;
    bool clusterBreak_ = false;

    // Clusters where no break is, not measured yet: bytes from `plainStart_`.
    std::uint64_t plainStart_ = 0;
    std::uint32_t plainBytes_ = 0;
    std::uint32_t plainColumns_ = 0;
    bool plainInPrefix_ = false;
};

}  // namespace

WrapResult WrapMeasured(TextReader& source, TextWriter& destination, LineWidth width,
                        const TextMeasure& measure, BreakOpportunities* breaks,
                        const MeasuredLimits& limits) {
    return MeasuredWrapper(source, destination, width, measure, breaks, limits).run();
}

}  // namespace foldwright

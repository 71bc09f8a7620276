#include "conversion/wrapping/MeasuredWrap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/GraphemeBoundaries.h"
#include "conversion/wrapping/ByteOrderMark.h"
#include "conversion/wrapping/ClusterWidth.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/LinePrefix.h"
#include "conversion/wrapping/LoneSequences.h"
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
          lone_(LoneSequencesFor(measure.ambiguousWide)) {}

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
            if (wrapAscii(p, have)) {
                continue;
            }
            if (const std::size_t plain = plainAsciiAt(p, have); plain > 0) {
                takePlainAscii(plain);
                continue;
            }
            if (takeLoneBlank(p, have) || takeLoneClusters(p, have)) {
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

    void writeLineEnd() {
        flushRun();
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

    // A run of printable ASCII and blanks, each a unit of one column, wrapped by the rule in
    // place, with the one place to break that matters (the last blank) in locals instead of
    // units; only from where nothing is held back, past the prefix, without a finder of breaks.
    // What is held at its end becomes units again: the blank and the text after it.
    bool wrapAscii(const char* p, std::size_t have) {
        if (breaks_ != nullptr || next_ - lineStart_ < prefix_.length ||
            (inCluster_ && !boundaries_.breaksBeforeOther())) {
            return false;
        }
        std::size_t end = 0;
        while (end + 1 < have && p[end] >= ' ' && p[end] < 0x7F &&
               static_cast<unsigned char>(p[end + 1]) < 0x80) {
            ++end;
        }
        if (end < 16) {
            return false;  // a few bytes: the unit steps cost less than the set-up
        }
        // What the steps hold is measured now rather than at the next unit, which the rule does
        // not tell apart.
        if (inCluster_) {
            completeCluster();
        }
        flushPlain();
        const std::uint64_t from = next_;
        std::uint64_t emitted = from;  // bytes before it are written, or in the run
        std::uint64_t blank = 0;
        bool hasBlank = false;
        if (units_.size() != head_) {
            if (!heldAsAscii()) {
                return false;
            }
            // A blank where the piece may break and text a column a byte after it: what the
            // locals below hold.
            blank = emitted = queueStart_;
            hasBlank = true;
            units_.clear();
            head_ = processed_ = 0;
            hasCandidate_ = false;
            queueStart_ = queueEnd_ = next_;
        }
        textStarted_ = true;
        // A blank at a time, and the word up to the next blank in one step, found by memchr.
        for (std::size_t i = 0; i < end;) {
            const std::uint64_t at = from + i;
            if (p[i] == ' ') {
                ++i;
                emit(emitted, at);
                if (overlong_) {
                    newPiece();  // the piece ran to here; the blank is dropped
                    emitted = at + 1;
                    continue;
                }
                emitted = blank = at;
                hasBlank = true;
                if (++column_ > width_) {
                    newPiece();  // the cut at this blank, whose text before it fits
                    emitted = at + 1;
                    hasBlank = false;
                }
                continue;
            }
            const void* space = std::memchr(p + i, ' ', end - i);
            const std::size_t wordEnd =
                space != nullptr ? static_cast<std::size_t>(static_cast<const char*>(space) - p)
                                 : end;
            column_ += wordEnd - i;
            i = wordEnd;
            if (overlong_ || column_ <= width_) {
                continue;
            }
            if (hasBlank) {
                // The cut at the last blank; the text after it starts the next piece.
                newPiece();
                emitted = blank + 1;
                column_ += from + wordEnd - emitted;
                hasBlank = false;
                if (column_ <= width_) {
                    continue;
                }
            }
            ++result_.overlongLines;
            overlong_ = true;
        }
        const std::uint64_t to = from + end;
        if (hasBlank) {
            // Held as units already measured, as the steps hold them: the blank where the
            // piece may break, then the text after it.
            const auto after = static_cast<std::uint32_t>(to - blank - 1);
            units_.push_back({1, 1, true, false, false, false});
            if (after > 0) {
                units_.push_back({after, after, false, false, false, false});
            }
            processed_ = units_.size();
            queueStart_ = blank;
            queueEnd_ = to;
            hasCandidate_ = true;
            candidateBlank_ = true;
        } else {
            emit(emitted, to);
        }
        boundaries_.passOther();
        next_ = to;
        return true;
    }

    // Whether what is held is a blank where the piece may break, then units of as many columns
    // as bytes, no tab among them, up to the next byte.
    bool heldAsAscii() const {
        if (!hasCandidate_ || !candidateBlank_ || queueEnd_ != next_ ||
            processed_ != units_.size()) {
            return false;
        }
        for (std::size_t i = head_ + 1; i < units_.size(); ++i) {
            if (units_[i].tab || units_[i].columns != units_[i].bytes) {
                return false;
            }
        }
        return true;
    }

    // Ends the written line and starts a continuation line with the carried prefix.
    void newPiece() {
        writeLineEnd();
        destination_.write(prefix_.carried.data(), prefix_.carried.size());
        startPiece(carriedColumns_);
        textStarted_ = true;
    }

    // Code points that no rule joins to another, such as Chinese characters and most letters
    // without accents, each a cluster of its own when the code point after it is one too (or
    // ASCII): taken in a run, without the state of a cluster, and so are such code points with
    // marks after them that change nothing but the cluster's width, and printable ASCII between
    // them (words of accented letters). The last cluster of the run is left to the code point
    // after it, which may join it.
    static bool IsLone(unicode::CharacterProperties properties) {
        return properties.graphemeBreak() == unicode::GraphemeBreak::Other &&
               !properties.extendedPictographic();
    }

    // The lone code point or mark at `p` and its width, or a length of 0 when it is neither:
    // told from its bytes where the tables can, else decoded and looked up (a mark of four bytes
    // is not told apart, and ends a run).
    LoneSequence loneAt(const char* p, std::size_t have) const {
        if (static_cast<unsigned char>(*p) < 0x80) {
            return {true, 0, 0, false};
        }
        if (const LoneSequence told = LoneSequenceAt(lone_, p); told.told) {
            return told;
        }
        const std::size_t length = CommonSequenceLength(p, have);
        const unicode::CharacterProperties properties = unicode::PropertiesOf(Decode(p, length));
        if (length == 1 || !IsLone(properties)) {
            return {true, 0, 0, false};
        }
        return {true, length, CodePointWidth(properties, wide()), false};
    }

    // A blank between words that are not ASCII, as in Chinese or Japanese text with blanks, a
    // place to break of its own: a unit at once, without the state of a cluster, when what
    // follows it is ASCII or a lone code point, which joins no blank.
    bool takeLoneBlank(const char* p, std::size_t have) {
        if (*p != ' ' || have <= LongestCharacter || !columns_ || breaks_ != nullptr ||
            !boundaries_.breaksBeforeOther() || next_ - lineStart_ < prefix_.length) {
            return false;
        }
        if (static_cast<unsigned char>(p[1]) >= 0x80) {
            const LoneSequence after = loneAt(p + 1, have - 1);
            if (after.length == 0 || after.mark) {
                return false;
            }
        }
        if (inCluster_) {
            completeCluster();
        }
        flushPlain();
        push({1, 1, true, false, false, false}, next_);
        boundaries_.passOther();
        ++next_;
        return true;
    }

    bool takeLoneClusters(const char* p, std::size_t have) {
        if (!columns_ || breaks_ != nullptr || !boundaries_.breaksBeforeOther() ||
            next_ - lineStart_ < prefix_.length) {
            return false;
        }
        // A cluster at a time: a lone code point (printable ASCII when a mark follows it, which
        // the steps for ASCII leave) and the marks after it.
        LoneSequence current =
            IsPrintableAscii(*p) ? LoneSequence{true, 1, 1, false} : loneAt(p, have);
        if (current.length == 0 || current.mark) {
            return false;
        }
        std::size_t taken = 0;
        std::uint32_t columns = 0;
        while (taken + current.length + LongestCharacter <= have && taken < limits_.clusterBytes) {
            const char* after = p + taken + current.length;
            const bool ascii = static_cast<unsigned char>(*after) < 0x80;
            LoneSequence next{true, 1, 1, false};  // printable ASCII, a lone code point
            if (!ascii) {
                next = loneAt(after, have - taken - current.length);
                if (next.length == 0) {
                    break;  // it may join this one
                }
                if (next.mark) {
                    if (current.length + next.length > limits_.clusterBytes) {
                        break;  // a cluster too long to hold, which passes through
                    }
                    current.length += next.length;
                    current.columns += next.columns;
                    continue;
                }
            }
            columns += current.columns;
            taken += current.length;
            if (ascii && !IsPrintableAscii(*after)) {
                break;  // a blank, a tab, a line end or a control, which the steps take
            }
            current = next;
        }
        if (taken == 0) {
            return false;
        }
        if (inCluster_) {
            completeCluster();
        }
        addPlain(next_, static_cast<std::uint32_t>(taken), columns, false);
        boundaries_.passOther();
        next_ += taken;
        return true;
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
        writeLineEnd();
        if (dropBlank) {
            queueStart_ += units_[head_].bytes;
            ++head_;
        }
        destination_.write(prefix_.carried.data(), prefix_.carried.size());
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

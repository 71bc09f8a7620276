#include "conversion/WrapLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conversion/ByteOrderMark.h"
#include "conversion/Utf8.h"

namespace foldwright {

namespace {

constexpr char Blank = ' ';

// Bytes validated at a time: many cuts' worth, and small enough to stay in the cache.
constexpr std::size_t ValidationChunk = 4096;

// The last blank of [begin, end), or nullptr. A plain backward scan rather than GNU memrchr,
// which not every C library has; the stretch is at most one width long.
const char* FindLastBlank(const char* begin, const char* end) {
    for (const char* p = end; p != begin;) {
        if (*--p == Blank) {
            return p;
        }
    }
    return nullptr;
}

const char* FindBlank(const char* begin, const char* end) {
    return static_cast<const char*>(
        std::memchr(begin, Blank, static_cast<std::size_t>(end - begin)));
}

std::size_t Distance(const char* begin, const char* end) {
    return static_cast<std::size_t>(end - begin);
}

class LineWrapper {
public:
    LineWrapper(TextReader& source, TextWriter& destination, LineWidth width)
        : source_(source),
          destination_(destination),
          reach_(static_cast<std::size_t>(std::max<int>(width, 0)) + 1),
          window_(MaxCharBytes * reach_ + MaxCharBytes) {}

    WrapResult run() {
        copyByteOrderMark();
        while (!source_.atEnd()) {
            wrapLine();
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

    // One line of the source, from the front of the buffered bytes to its terminator. The current
    // text is always the front of the buffer; every cut consumes it up to the blank.
    void wrapLine() {
        for (;;) {
            // With `window_` bytes in view, either the line's end is in view or the first
            // `reach_` characters are.
            source_.require(window_);
            const char* text = source_.begin();
            const char* lineEnd = source_.findTerminator();
            const std::size_t inView = Distance(text, lineEnd);
            if (inView < reach_ && (lineEnd != source_.end() || source_.available() < window_)) {
                // Fewer bytes than width + 1, so fewer characters: the rest fits.
                finishLine(text, inView);
                return;
            }
            const CharSpan first = firstChars(text, lineEnd);
            if (first.count < reach_) {
                finishLine(text, inView);
                return;
            }
            if (const char* blank = FindLastBlank(text, first.end)) {
                destination_.writeLine(text, Distance(text, blank));
                source_.consume(Distance(text, blank) + 1);
            } else if (!writeOverlongPiece()) {
                return;
            }
        }
    }

    // The first `reach_` characters of the text at the front, up to `lineEnd`. Counted in the
    // bytes already known to be valid UTF-8 where they reach, which they do but for bytes that
    // are not, so that a cut does not decode again what the cut before it decoded.
    CharSpan firstChars(const char* text, const char* lineEnd) {
        if (Distance(text, lineEnd) >= reach_ && IsAscii(text, reach_)) {
            return {text + reach_, reach_};
        }
        const char* validEnd = text + std::min(validatedBytes(), Distance(text, lineEnd));
        CharSpan span = AdvanceValidChars(text, validEnd, reach_);
        while (span.count < reach_ && span.end < lineEnd) {
            // All of the validated bytes counted: span.end is their end, a character boundary.
            const char* newEnd = extendValidation(span.end, lineEnd);
            if (newEnd == span.end) {
                // A byte that is a character on its own: the exact rule, as far as the reach.
                const CharSpan rest = AdvanceChars(span.end, lineEnd, reach_ - span.count);
                return {rest.end, span.count + rest.count};
            }
            const CharSpan more = AdvanceValidChars(span.end, newEnd, reach_ - span.count);
            span = {more.end, span.count + more.count};
        }
        return span;
    }

    // Bytes from the front known to be valid UTF-8 from a character boundary. The front is
    // always one (a cut drops an ASCII blank, a line ends at an ASCII terminator), and so is every
    // boundary of the text behind it, which lets the knowledge outlive the cuts.
    std::size_t validatedBytes() const {
        const std::uint64_t position = source_.position();
        return validUntil_ > position ? static_cast<std::size_t>(validUntil_ - position) : 0;
    }

    // Validates a chunk from the boundary `from`, up to the line's end or the buffered bytes;
    // returns the end of what proved valid, which is `from` itself at a byte that is not.
    const char* extendValidation(const char* from, const char* lineEnd) {
        const char* limit = from + std::min(ValidationChunk, Distance(from, lineEnd));
        const char* validEnd = from + ValidUtf8Length(from, limit);
        validUntil_ = source_.position() + Distance(source_.begin(), validEnd);
        return validEnd;
    }

    void finishLine(const char* text, std::size_t size) {
        destination_.writeLine(text, size);
        source_.consume(size);
        consumeTerminator();
    }

    // No blank among the first width + 1 characters: the piece runs to the next blank or to the
    // end of the line, streamed in blocks, however long it is. Returns whether the line goes on.
    bool writeOverlongPiece() {
        ++result_.overlongLines;
        for (;;) {
            const char* text = source_.begin();
            const char* lineEnd = source_.findTerminator();
            const char* blank = FindBlank(text, lineEnd);
            const char* stop = blank ? blank : lineEnd;
            destination_.write(text, Distance(text, stop));
            source_.consume(Distance(text, stop));
            if (blank) {
                destination_.writeLineEnd();
                source_.consume(1);
                return true;
            }
            if (lineEnd != source_.end() || !source_.readMore()) {
                destination_.writeLineEnd();
                consumeTerminator();
                return false;
            }
        }
    }

    // Consumes CR LF, a lone CR or a lone LF at the front, or nothing at the end of the source.
    void consumeTerminator() {
        if (source_.available() == 0) {
            return;
        }
        const char first = *source_.begin();
        source_.consume(1);
        if (first == '\r' && source_.require(1) > 0 && *source_.begin() == '\n') {
            source_.consume(1);
        }
    }

    TextReader& source_;
    TextWriter& destination_;
    std::size_t reach_;   // width + 1: the characters among which a cut is sought
    std::size_t window_;  // bytes that surely hold `reach_` characters, with room to decode
    std::uint64_t validUntil_ = 0;  // source offset up to which the text is valid UTF-8
    WrapResult result_;
};

}  // namespace

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width) {
    return LineWrapper(source, destination, width).run();
}

}  // namespace foldwright

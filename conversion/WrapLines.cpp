#include "conversion/WrapLines.h"

#include <algorithm>
#include <cstring>

#include "conversion/ByteOrderMark.h"
#include "conversion/Utf8.h"

namespace foldwright {

namespace {

constexpr char Blank = ' ';

const char* FindLastBlank(const char* begin, const char* end) {
    return static_cast<const char*>(memrchr(begin, Blank, static_cast<std::size_t>(end - begin)));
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
            const CharSpan first = AdvanceChars(text, lineEnd, reach_);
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
    WrapResult result_;
};

}  // namespace

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width) {
    return LineWrapper(source, destination, width).run();
}

}  // namespace foldwright

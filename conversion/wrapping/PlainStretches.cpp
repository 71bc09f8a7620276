#include "conversion/wrapping/PlainStretches.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "conversion/wrapping/MeasuredWrap.h"

namespace foldwright {

std::size_t LastLineEnd(const char* bytes, std::size_t size) {
    for (std::size_t i = size; i > 0; --i) {
        const char c = bytes[i - 1];
        if (c == '\n' || (c == '\r' && i < size)) {
            return i;
        }
    }
    return 0;
}

namespace {

// Sixteen bytes, compared all at once where the processor has vectors (the compiler's vector
// types, which it lowers to plain code where it has none).
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Whether the 64 bytes at `bytes` hold one that is not a plain line's.
bool AnyNotPlainIn64(const char* bytes) {
    Bytes16 notPlain{};
    for (std::size_t i = 0; i < 64; i += 16) {
        Bytes16 v;
        std::memcpy(&v, bytes + i, sizeof v);
        const auto plain = (v - 0x20 < 0x5F) | (v == '\r') | (v == '\n');
        notPlain |= reinterpret_cast<Bytes16>(~plain);
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &notPlain, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace

std::size_t FirstNotPlain(const char* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at + 64 <= size && !AnyNotPlainIn64(bytes + at)) {
        at += 64;
    }
    while (at < size && IsPlainLineByte(bytes[at])) {
        ++at;
    }
    return at;
}

namespace {}  // namespace

const char* FirstLineEndByte(const char* from, const char* end) {
    for (std::size_t window = 64; from != end; window *= 2) {
        const char* stop = from + std::min(window, static_cast<std::size_t>(end - from));
        const auto* lf = static_cast<const char*>(
            std::memchr(from, '\n', static_cast<std::size_t>(stop - from)));
        const char* limit = lf != nullptr ? lf : stop;
        const auto* cr = static_cast<const char*>(
            std::memchr(from, '\r', static_cast<std::size_t>(limit - from)));
        if (cr != nullptr) {
            return cr;
        }
        if (lf != nullptr) {
            return lf;
        }
        from = stop;
    }
    return end;
}

namespace {

// The end of the line that starts at `from`, just after its terminator; 0 when it is not whole
// in [from, size).
std::size_t LineEnd(const char* bytes, std::size_t from, std::size_t size) {
    const char* end = bytes + size;
    const char* terminator = FirstLineEndByte(bytes + from, end);
    if (terminator == end) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(terminator - bytes);
    if (*terminator == '\n') {
        return at + 1;
    }
    if (at + 1 == size) {
        return 0;
    }
    return bytes[at + 1] == '\n' ? at + 2 : at + 1;
}

// Where the lines in [0, size) that are not plain end: at the start of the first whole plain
// line after the first line, or after the last whole line; 0 when the first is not whole.
std::size_t NextPlainLine(const char* bytes, std::size_t size) {
    std::size_t end = LineEnd(bytes, 0, size);
    while (end != 0 && end < size) {
        const std::size_t next = LineEnd(bytes, end, size);
        if (next == 0) {
            break;
        }
        if (FirstNotPlain(bytes + end, next - end) == next - end) {
            break;
        }
        end = next;
    }
    return end;
}

}  // namespace

// Looks only at what is buffered, reading when nothing is: a pipe's reader must not wait for
// more than the line it has begun, so that the pieces cut from it go out while it waits. A CR
// at the end is no line's end yet; the stretch to that line's end reads on to know.
bool PlainStretches::next() {
    if (outer_.available() == 0 && !outer_.readMore()) {
        return false;
    }
    const std::size_t size = std::min(outer_.available(), lookAhead_);
    const char* bytes = outer_.begin();
    const std::size_t notPlain = FirstNotPlain(bytes, size);
    const std::size_t plainEnd = LastLineEnd(bytes, notPlain);
    toLineEnd_ = false;
    if (plainEnd > 0) {
        plain_ = true;
        end_ = outer_.position() + plainEnd;
        return true;
    }
    // The first line is not plain, or not whole here: up to the next whole plain line, or to the
    // first line's end, however far.
    plain_ = false;
    const std::size_t wholeEnd = NextPlainLine(bytes, size);
    toLineEnd_ = wholeEnd == 0;
    end_ = outer_.position() + wholeEnd;
    return true;
}

std::size_t PlainStretches::read(char* buffer, std::size_t size) {
    if (toLineEnd_) {
        return readToLineEnd(buffer, size);
    }
    const auto left = static_cast<std::size_t>(end_ - outer_.position());
    return give(buffer, std::min(size, left));
}

// The bytes of a long line, up to its terminator and that alone.
std::size_t PlainStretches::readToLineEnd(char* buffer, std::size_t size) {
    bool ended = false;
    const std::size_t count = ReadToLineEnd(outer_, buffer, size, ended);
    if (ended) {
        toLineEnd_ = false;
        end_ = outer_.position();
    }
    return count;
}

std::size_t ReadToLineEnd(TextReader& outer, char* buffer, std::size_t size, bool& ended) {
    const auto give = [&](std::size_t count) {
        std::memcpy(buffer, outer.begin(), count);
        outer.consume(count);
        return count;
    };
    if (outer.available() == 0 && !outer.readMore()) {
        ended = true;
        return 0;
    }
    const char* bytes = outer.begin();
    const std::size_t count = std::min(size, outer.available());
    const char* terminator = FirstLineEndByte(bytes, bytes + count);
    if (terminator == bytes + count) {
        return give(count);
    }
    std::size_t length = static_cast<std::size_t>(terminator - bytes) + 1;
    if (*terminator == '\r') {
        // Its LF, if one follows, ends the same line.
        if (length == outer.available()) {
            outer.require(length + 1);
            bytes = outer.begin();
        }
        if (length < outer.available() && bytes[length] == '\n' && length < size) {
            ++length;
        } else if (length < outer.available() && bytes[length] == '\n') {
            return give(length - 1);  // the CR LF in the next read, whole
        }
    }
    ended = true;
    return give(length);
}

std::size_t PlainStretches::give(char* buffer, std::size_t count) {
    std::memcpy(buffer, outer_.begin(), count);
    outer_.consume(count);
    return count;
}

WrapResult WrapInPlainStretches(TextReader& source, TextWriter& destination, LineWidth width,
                                const TextMeasure& measure, BreakOpportunities* breaks,
                                std::size_t lookAhead, std::size_t blockSize) {
    PlainStretches stretches(source, lookAhead);
    TextReader reader(stretches, blockSize, source.position());
    WrapResult total;
    while (stretches.next()) {
        reader.resume();
        const WrapResult result = stretches.plain()
                                      ? WrapLines(reader, destination, width)
                                      : WrapMeasured(reader, destination, width, measure, breaks);
        total.overlongLines += result.overlongLines;
    }
    return total;
}

}  // namespace foldwright

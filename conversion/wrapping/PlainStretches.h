#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/files/ByteSource.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/BreakOpportunities.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright {

// Whether a byte is one of the plain lines' bytes: printable ASCII, the blank, CR and LF. In
// such lines every character is a grapheme cluster one column wide and no break falls between
// two characters, so that any measure without a prefix wraps them as characters are counted.
inline bool IsPlainLineByte(char c) {
    // Without branches, so that a loop over bytes becomes vector code.
    const auto byte = static_cast<unsigned char>(c);
    return (static_cast<unsigned char>(byte - 0x20) < 0x5F) | (byte == '\r') | (byte == '\n');
}

// The first byte in [0, size) that is not a plain line's (IsPlainLineByte), or `size`: 64 bytes
// at a time on vectors.
std::size_t FirstNotPlain(const char* bytes, std::size_t size);

// The first CR or LF in [from, end), or `end`: by memchr, which the C library runs on vectors,
// for each in windows that double, so that a text whose lines end with CR alone is not searched
// to its end for an LF at every line.
const char* FirstLineEndByte(const char* from, const char* end);

// The end of the last whole line in bytes [0, size), just after its terminator; 0 if none. A CR
// at the very end is no whole line's end, since an LF may follow.
std::size_t LastLineEnd(const char* bytes, std::size_t size);

// Gives `buffer` the bytes of `outer` from its next one up to its first line end, at most
// `size`: fewer when the terminator comes first (a CR LF whole), and `ended` set once the
// terminator, or the end of `outer`, has been reached.
std::size_t ReadToLineEnd(TextReader& outer, char* buffer, std::size_t size, bool& ended);

// The lines of `outer` in stretches, each of whole lines that are all plain or of lines that are
// not (or of one line too long to be looked at whole), as a source that gives one stretch and
// then pauses (a read gives 0) until the next is asked for.
class PlainStretches final : public ByteSource {
public:
    // How far ahead, at most, in what is buffered, a stretch is looked for: a longer line, or a
    // plain line after as many bytes that are not, waits for the next stretch.
    static constexpr std::size_t DefaultLookAhead = std::size_t{1} << 20;

    explicit PlainStretches(TextReader& outer, std::size_t lookAhead = DefaultLookAhead)
        : outer_(outer), lookAhead_(lookAhead) {}

    // Starts the next stretch; false at the end of the outer source.
    bool next();
    // Whether the stretch holds plain lines alone.
    bool plain() const { return plain_; }

    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::size_t readToLineEnd(char* buffer, std::size_t size);
    std::size_t give(char* buffer, std::size_t count);

    TextReader& outer_;
    const std::size_t lookAhead_;
    bool plain_ = false;
    bool toLineEnd_ = false;  // the stretch ends with the first line end, not yet seen
    std::uint64_t end_ = 0;   // else where it ends, in the outer source
};

// WrapLines with `measure`, which has no prefix: the plain lines on the fast path, the others
// measured (WrapMeasured), stretch by stretch, which gives the bytes that measuring every line
// gives; the stretches are read in blocks of `blockSize`.
WrapResult WrapInPlainStretches(TextReader& source, TextWriter& destination, LineWidth width,
                                const TextMeasure& measure, BreakOpportunities* breaks,
                                std::size_t lookAhead = PlainStretches::DefaultLookAhead,
                                std::size_t blockSize = TextReader::DefaultBlockSize);

}  // namespace foldwright

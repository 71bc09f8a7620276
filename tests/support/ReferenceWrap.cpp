/*
 * Splits a source held in memory into lines, cuts each line into views of single characters, and
 * wraps by moving along those views. Positions and widths thus count characters, while the output
 * is copied as bytes. The views point into the caller's source, which must outlive them. The
 * results gather in one Output, which collects the text and the count of overlong lines.
 */
#include "tests/support/ReferenceWrap.h"

#include <algorithm>
#include <cstddef>

namespace foldwright::testing {

namespace {

using Text = std::vector<std::string_view>;  // one entry per character, in its line

// Decodes the code point and checks its range, instead of checking byte ranges.
std::size_t ReferenceCharLength(std::string_view s, std::size_t i) {
    // Plain char may be signed, so bytes from 0x80 up are made unsigned before they are masked and
    // compared.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // The least code point that needs this length. C0 80 decodes to 0, below 0x80, so the lead
    // byte counts as a stray character of length 1.
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return 1;
    }
    // A sequence cut off by the end of the line must not be read past it.
    if (i + length > s.size()) {
        return 1;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, which is
    // at least 0x800 and so has length 3.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 1;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) {
        return 1;
    }
    return length;
}

Text CharactersOf(std::string_view line) {
    Text characters;
    characters.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = ReferenceCharLength(line, i);
        characters.emplace_back(line.data() + i, length);
        i += length;
    }
    return characters;
}

// The bytes of characters [from, to) of a line, which stand one after the other in it.
std::string Join(const Text& text, std::size_t from, std::size_t to) {
    // An empty range has no last character, and with to at 0 the index below would wrap round.
    if (from == to) {
        return {};
    }
    // Valid only because the views are adjacent in one buffer: the pair of pointers spans every
    // byte between them.
    return {text[from].data(), text[to - 1].data() + text[to - 1].size()};
}

struct Output {
    ReferenceResult result;
    std::string_view lineEnd;
};

void WriteLine(Output& output, const std::string& bytes) {
    output.result.output += bytes;
    output.result.output += output.lineEnd;
}

// The current text is the line's characters from `start` on: a cut moves `start` past its blank.
void WrapOneLine(const Text& line, std::int64_t width, Output& output) {
    std::size_t start = 0;
    // The signed comparison lets a negative width work: it always holds, and the loop then ends by
    // the return below.
    while (static_cast<std::int64_t>(line.size() - start) > width) {
        // With "ab cd" and width 3, p starts at 4 on "c", then finds the blank at 3: "ab" is
        // written and start becomes 3. The remaining two characters fit and are written after the
        // loop.
        std::int64_t p = width + 1;
        for (;;) {
            if (p < 1) {
                // No blank within reach: the piece runs to the next blank, written whole.
                std::size_t next = start;
                while (next < line.size() && line[next] != " ") {
                    ++next;
                }
                // For a negative width the limit is 0, so an empty piece between two blanks isn't
                // counted as overlong.
                if (static_cast<std::int64_t>(next - start) > std::max<std::int64_t>(width, 0)) {
                    ++output.result.overlongLines;
                }
                WriteLine(output, Join(line, start, next));
                // Without this return, the write after the loop would add an empty line.
                if (next == line.size()) {
                    return;
                }
                start = next + 1;
                break;
            }
            const auto position = static_cast<std::size_t>(p);
            if (line[start + position - 1] == " ") {
                WriteLine(output, Join(line, start, start + position - 1));
                start += position;
                break;
            }
            --p;
        }
    }
    // Also writes an empty line when the line was empty, or when a cut fell on its last character.
    WriteLine(output, Join(line, start, line.size()));
}

}  // namespace

std::vector<std::string_view> ReferenceLines(std::string_view source) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;  // of the line being read
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(source.substr(start, i - start));
            // Skips the LF of a pair, which would otherwise end a second, empty line.
            if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // A terminator at the very end opens no further line: "a" with LF is one line, and an empty
    // source has none.
    if (start < source.size()) {
        lines.push_back(source.substr(start));
    }
    return lines;
}

std::vector<std::string> ReferenceCharacters(std::string_view line) {
    const Text characters = CharactersOf(line);
    return std::vector<std::string>(characters.begin(), characters.end());
}

std::size_t ReferenceLength(std::string_view line) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < line.size(); i += ReferenceCharLength(line, i)) {
        ++characters;
    }
    return characters;
}

ReferenceResult ReferenceWrap(std::string_view source, int width, LineEnding ending) {
    Output output{{}, ending == LineEnding::Lf ? "\n" : "\r\n"};
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark is copied through but taken off before wrapping, so it doesn't count towards the
    // first line's width.
    if (source.starts_with(ByteOrderMark)) {
        output.result.output += ByteOrderMark;
        source.remove_prefix(ByteOrderMark.size());
    }
    for (const std::string_view line : ReferenceLines(source)) {
        WrapOneLine(CharactersOf(line), width, output);
    }
    return output.result;
}

}  // namespace foldwright::testing

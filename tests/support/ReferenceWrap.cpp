#include "tests/support/ReferenceWrap.h"

#include <algorithm>
#include <cstddef>

namespace foldwright::testing {

namespace {

using Text = std::vector<std::string>;  // one entry per character

// Decodes the code point and checks its range, instead of checking byte ranges.
std::size_t ReferenceCharLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = byte(i);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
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
    if (i + length > s.size()) {
        return 1;
    }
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

std::string Join(const Text& text, std::size_t from, std::size_t to) {
    std::string bytes;
    for (std::size_t i = from; i < to; ++i) {
        bytes += text[i];
    }
    return bytes;
}

Text Rest(const Text& text, std::size_t from) {
    return Text(text.begin() + static_cast<std::ptrdiff_t>(from), text.end());
}

struct Output {
    ReferenceResult result;
    std::string_view lineEnd;
};

void WriteLine(Output& output, const std::string& bytes) {
    output.result.output += bytes;
    output.result.output += output.lineEnd;
}

void WrapOneLine(Text current, std::int64_t width, Output& output) {
    while (static_cast<std::int64_t>(current.size()) > width) {
        std::int64_t p = width + 1;
        for (;;) {
            if (p < 1) {
                // No blank within reach: the piece runs to the next blank, written whole.
                std::size_t next = 0;
                while (next < current.size() && current[next] != " ") {
                    ++next;
                }
                if (static_cast<std::int64_t>(next) > std::max<std::int64_t>(width, 0)) {
                    ++output.result.overlongLines;
                }
                WriteLine(output, Join(current, 0, next));
                if (next == current.size()) {
                    return;
                }
                current = Rest(current, next + 1);
                break;
            }
            const auto position = static_cast<std::size_t>(p);
            if (current[position - 1] == " ") {
                WriteLine(output, Join(current, 0, position - 1));
                current = Rest(current, position);
                break;
            }
            --p;
        }
    }
    WriteLine(output, Join(current, 0, current.size()));
}

}  // namespace

std::vector<std::string> ReferenceLines(std::string_view source) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReferenceCharacters(std::string_view line) {
    Text characters;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = ReferenceCharLength(line, i);
        characters.emplace_back(line.substr(i, length));
        i += length;
    }
    return characters;
}

ReferenceResult ReferenceWrap(std::string_view source, int width, LineEnding ending) {
    Output output{{}, ending == LineEnding::Lf ? "\n" : "\r\n"};
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (source.starts_with(ByteOrderMark)) {
        output.result.output += ByteOrderMark;
        source.remove_prefix(ByteOrderMark.size());
    }
    for (const std::string& line : ReferenceLines(source)) {
        WrapOneLine(ReferenceCharacters(line), width, output);
    }
    return output.result;
}

}  // namespace foldwright::testing

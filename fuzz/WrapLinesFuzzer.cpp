// Feeds random sources, widths and block sizes to the streaming WrapLines and checks its output
// against the literal in-memory model and against the rules that every output must keep.
//
// Input: two bytes that choose the width, one that chooses the block and read sizes, then the
// source itself. At the widths next to 32767 the source is repeated to more than 40 000 bytes
// and read in blocks of up to 2 KiB, so that lines longer than the width, and far longer than the
// reader's blocks, are reached from short inputs. Both classifier paths run on every input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/BlockClassifier.h"
#include "conversion/ByteOrderMark.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/WrapInMemory.h"

namespace {

using namespace foldwright;

[[noreturn]] void Fail(const char* rule, std::string_view source, int width) {
    std::fprintf(stderr, "wrap_lines_fuzzer: %s (width %d, source of %zu bytes)\n", rule, width,
                 source.size());
    std::abort();
}

// Mostly the small widths where cuts happen all the time; also widths up to 4095 and the
// widths next to either end of the 16-bit range.
int WidthFrom(std::uint8_t selector, std::uint8_t value) {
    if (selector < 0xE0) {
        return static_cast<int>(selector) - 8;
    }
    if (selector < 0xF0) {
        return (selector - 0xE0) * 256 + value;
    }
    return selector < 0xF8 ? 32767 - value : -32768 + value;
}

// The written lines, without their CR LF; false when some line does not end with CR LF or a
// CR or LF stands anywhere else.
bool SplitWrittenLines(std::string_view output, std::vector<std::string_view>& lines) {
    while (!output.empty()) {
        const std::size_t end = output.find_first_of("\r\n");
        if (end == std::string_view::npos || output.substr(end, 2) != "\r\n") {
            return false;
        }
        lines.push_back(output.substr(0, end));
        output.remove_prefix(end + 2);
    }
    return true;
}

void CheckRules(std::string_view source, int width, std::string_view output,
                std::uint64_t overlongLines) {
    if (source.starts_with(Utf8ByteOrderMark)) {
        if (!output.starts_with(Utf8ByteOrderMark)) {
            Fail("the byte-order mark was not copied", source, width);
        }
        source.remove_prefix(Utf8ByteOrderMark.size());
        output.remove_prefix(Utf8ByteOrderMark.size());
    }
    std::vector<std::string_view> pieces;
    if (!SplitWrittenLines(output, pieces)) {
        Fail("a written line does not end with CR LF", source, width);
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 0));
    std::uint64_t longer = 0;
    for (const std::string_view piece : pieces) {
        if (testing::ReferenceCharacters(piece).size() > limit) {
            ++longer;
            if (piece.find(' ') != std::string_view::npos) {
                Fail("a line longer than the width holds a blank", source, width);
            }
        }
    }
    if (longer != overlongLines) {
        Fail("the count of lines longer than the width is wrong", source, width);
    }
    // The pieces of each line, joined with one blank, give back the line. Each piece makes the
    // join longer, so the first time it equals the line is where the line's pieces end.
    std::size_t next = 0;
    for (const std::string& line : testing::ReferenceLines(source)) {
        if (next == pieces.size()) {
            Fail("a line was lost", source, width);
        }
        std::string joined(pieces[next++]);
        while (joined != line) {
            if (joined.size() >= line.size() || next == pieces.size() ||
                std::string_view(line).substr(0, joined.size()) != joined) {
                Fail("the pieces of a line do not give back the line", source, width);
            }
            joined += ' ';
            joined += pieces[next++];
        }
    }
    if (next != pieces.size()) {
        Fail("lines were added", source, width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int width = WidthFrom(data[0], data[1]);
    std::size_t blockSize = 1 + data[2] % 32;
    const std::size_t maxRead = data[2] >= 128 ? 1 + data[2] % 7 : static_cast<std::size_t>(-1);
    std::string source(reinterpret_cast<const char*>(data + 3), size - 3);
    if (width >= 32000 && !source.empty()) {
        const std::string body = source;
        while (source.size() < 40000) {
            source += body;
        }
        blockSize *= 64;
    }

    const auto expected = testing::ReferenceWrap(source, width);
    for (const ClassifierPath path : {ClassifierPath::Portable, ClassifierPath::Vector}) {
        const auto actual = testing::WrapInMemory(source, static_cast<LineWidth>(width), blockSize,
                                                  maxRead, {path});
        if (actual.output != expected.output || actual.overlongLines != expected.overlongLines) {
            Fail(path == ClassifierPath::Portable ? "small blocks differ from the model (portable)"
                                                  : "small blocks differ from the model (vector)",
                 source, width);
        }
    }
    // Blocks as large as most inputs: the source is read whole at once.
    const auto whole = testing::WrapInMemory(source, static_cast<LineWidth>(width), 4096);
    if (whole.output != expected.output || whole.overlongLines != expected.overlongLines) {
        Fail("large blocks differ from the model", source, width);
    }
    CheckRules(source, width, whole.output, whole.overlongLines);
    return 0;
}

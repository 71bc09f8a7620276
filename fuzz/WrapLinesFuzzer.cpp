// Feeds random sources, widths and block sizes to the streaming WrapLines and checks its output
// against the literal in-memory model and against the rules that every output must keep.
//
// Input: two bytes that choose the width, one that chooses the block and read sizes, the line
// ending and the path that runs the rule without its accelerators, then the source itself. At the
// widths next to 32767, for one input in four, the source is repeated to more than 34 000 bytes and
// read in blocks of up to 2 KiB (reads of up to 448 bytes, when reads are cut short), so that lines
// longer than the width, and far longer than the reader's blocks, are reached from short inputs.
// Both classifier paths run on every other input with the accelerators, and one of them without; a
// repeated source runs once, with the accelerators, on either path. Every source that is not
// repeated also goes through WrapMeasured with a measure that a hash of the input chooses (the
// count, the prefix, the ambiguous width and tab width, and a finder that breaks before two Han
// characters or the breaks of Chinese and Japanese text), against the model of that path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/wrapping/BlockClassifier.h"
#include "conversion/wrapping/ByteOrderMark.h"
#include "conversion/wrapping/MeasuredWrap.h"
#include "tests/support/ReferenceMeasuredWrap.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/SampleHanBreaks.h"
#include "tests/support/WrapInMemory.h"
#include "tests/support/WrapWays.h"

namespace {

using namespace foldwright;
using testing::BreakBeforeHan;
using testing::HanBreaks;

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

// FNV-1a of the input: the one in four inputs at the widest widths whose source is repeated
// changes with every byte, so that the fuzzer's mutations of such an input mostly run cheap.
std::uint32_t Hash(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

// The written lines, without their line ends; false when some line does not end with
// `lineEnd` or a CR or LF stands anywhere else.
bool SplitWrittenLines(std::string_view output, std::string_view lineEnd,
                       std::vector<std::string_view>& lines) {
    while (!output.empty()) {
        const std::size_t lf = output.find('\n');
        if (lf == std::string_view::npos || lf + 1 < lineEnd.size()) {
            return false;
        }
        const std::size_t end = lf + 1 - lineEnd.size();
        const std::string_view line = output.substr(0, end);
        if (output.substr(end, lineEnd.size()) != lineEnd ||
            line.find('\r') != std::string_view::npos) {
            return false;
        }
        lines.push_back(line);
        output.remove_prefix(lf + 1);
    }
    return true;
}

void CheckRules(std::string_view source, int width, LineEnding ending, std::string_view output,
                std::uint64_t overlongLines) {
    if (source.starts_with(Utf8ByteOrderMark)) {
        if (!output.starts_with(Utf8ByteOrderMark)) {
            Fail("the byte-order mark was not copied", source, width);
        }
        source.remove_prefix(Utf8ByteOrderMark.size());
        output.remove_prefix(Utf8ByteOrderMark.size());
    }
    std::vector<std::string_view> pieces;
    if (!SplitWrittenLines(output, ending == LineEnding::Lf ? "\n" : "\r\n", pieces)) {
        Fail("a written line does not end with the chosen line ending", source, width);
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 0));
    std::uint64_t longer = 0;
    for (const std::string_view piece : pieces) {
        // No more characters than bytes.
        if (piece.size() > limit && testing::ReferenceLength(piece) > limit) {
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
    // join longer, so the first time it reaches the line's end is where the line's pieces end.
    std::size_t next = 0;
    for (const std::string_view line : testing::ReferenceLines(source)) {
        std::size_t joined = 0;  // bytes of the line that the pieces so far give back
        for (;;) {
            if (next == pieces.size()) {
                Fail("a line was lost", source, width);
            }
            const std::string_view piece = pieces[next++];
            if (line.substr(joined, piece.size()) != piece) {
                Fail("the pieces of a line do not give back the line", source, width);
            }
            joined += piece.size();
            if (joined == line.size()) {
                break;
            }
            if (line[joined] != ' ') {
                Fail("the pieces of a line do not give back the line", source, width);
            }
            ++joined;
        }
    }
    if (next != pieces.size()) {
        Fail("lines were added", source, width);
    }
}

void CheckMeasured(std::string_view source, int width, std::size_t block, std::size_t read,
                   LineEnding ending, std::uint32_t choice) {
    const bool han = (choice & 128) != 0;
    const bool cjk = !han && (choice & 256) != 0;
    const TextMeasure measure{choice % 2 != 0 ? Count::Columns : Count::Characters,
                              static_cast<int>(1 + (choice >> 1) % 8), (choice & 16) != 0, cjk,
                              static_cast<Prefix>((choice >> 5) % 3)};
    BreakBeforeHan finder;
    // With cjkBreaks the finder is the program's, and the model has its own.
    const auto cjkFinder = BreakOpportunitiesFor(measure);
    MemorySource input(source, read);
    MemorySink output;
    TextReader reader(input, block);
    TextWriter writer(output, block, ending);
    const WrapResult result = WrapMeasured(reader, writer, static_cast<LineWidth>(width), measure,
                                           han ? &finder : cjkFinder.get());
    writer.flush();
    const auto expected = testing::ReferenceMeasuredWrap(
        source, width, measure, ending,
        han ? testing::ReferenceBreaks(HanBreaks) : testing::ReferenceBreaks());
    if (output.bytes() != expected.output || result.overlongLines != expected.overlongLines) {
        Fail("the measured path differs from its model", source, width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int width = WidthFrom(data[0], data[1]);
    std::size_t blockSize = 1 + data[2] % 32;
    constexpr std::size_t WholeReads = static_cast<std::size_t>(-1);
    std::size_t maxRead = data[2] >= 128 ? 1 + data[2] % 7 : WholeReads;
    const LineEnding ending = (data[2] & 0x20) != 0 ? LineEnding::Lf : LineEnding::CrLf;
    // The path that runs the rule without its accelerators, and a repeated source with them.
    const ClassifierPath plainPath =
        (data[2] & 0x40) != 0 ? ClassifierPath::Avx2 : ClassifierPath::Portable;
    std::string source(reinterpret_cast<const char*>(data + 3), size - 3);
    const bool repeated = width >= 32000 && !source.empty() && Hash(data, size) % 4 == 0;
    if (repeated) {
        const std::string body = source;
        while (source.size() < 34000) {
            source += body;
        }
        blockSize *= 64;
        maxRead = maxRead == WholeReads ? WholeReads : maxRead * 64;
    }

    const auto expected = testing::ReferenceWrap(source, width, ending);
    const auto check = [&](const WrapSettings& way, std::size_t block, std::size_t read,
                           const char* rule) {
        const auto actual =
            testing::WrapInMemory(source, static_cast<LineWidth>(width), block, read, way, ending);
        if (actual.output != expected.output || actual.overlongLines != expected.overlongLines) {
            Fail((std::string(rule) + ", " + testing::NameOf(way)).c_str(), source, width);
        }
    };
    // A repeated source, ten to a hundred times longer than the others, runs once, on the path
    // that its third byte chooses.
    check({plainPath, repeated}, blockSize, maxRead,
          repeated ? "small blocks differ from the model"
                   : "small blocks without the accelerators differ from the model");
    if (!repeated) {
        check({ClassifierPath::Portable, true}, blockSize, maxRead,
              "small blocks differ from the model");
        check({ClassifierPath::Avx2, true}, blockSize, maxRead,
              "small blocks differ from the model");
        // Blocks as large as most inputs: the source is read whole at once, classified on the
        // SSE2 path, which the 32-bit Windows build runs (the portable one where there is none).
        check({ClassifierPath::Sse2, true}, 4096, WholeReads, "large blocks differ from the model");
        CheckMeasured(source, width, blockSize, maxRead, ending, Hash(data, size) >> 8);
    }
    CheckRules(source, width, ending, expected.output, expected.overlongLines);
    return 0;
}

// The address checker keeps freed memory from reuse for a while, to catch late uses: the model's
// vectors of characters fill its default 256 MB within seconds, and every fresh page then costs
// a fault. A smaller quarantine still spans many inputs.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/files/MemoryStreams.h"
#include "conversion/output/TextWriter.h"
#include "conversion/output/WritingThreadChoice.h"
#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright::testing {

struct Wrapped {
    std::string output;
    std::uint64_t overlongLines = 0;
};

// Runs the streaming WrapLines over bytes in memory. Small `blockSize` and `maxRead` values make
// characters, blanks and CR LF pairs fall across the edges of blocks; `settings` chooses how the
// bytes are classified and whether the accelerators run; `writingThread` writes the blocks on a
// thread of their own.
inline Wrapped WrapInMemory(std::string_view source, LineWidth width,
                            std::size_t blockSize = TextReader::DefaultBlockSize,
                            std::size_t maxRead = static_cast<std::size_t>(-1),
                            const WrapSettings& settings = {}, LineEnding ending = LineEnding::CrLf,
                            bool writingThread = false) {
    MemorySource input(source, maxRead);
    MemorySink output;
    TextReader reader(input, blockSize);
    const auto buffers = OpenOutput(output, blockSize, writingThread);
    TextWriter writer(*buffers, ending);
    const WrapResult result = WrapLines(reader, writer, width, settings);
    writer.flush();
    buffers->finish();
    return {output.bytes(), result.overlongLines};
}

}  // namespace foldwright::testing

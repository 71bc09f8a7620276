#pragma once

#include <cstddef>

#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright {

// WrapLines with a `measure` that the fast path does not take alone, on the calling thread: the
// plain lines on the fast path when no prefix is asked for and the others measured, with the
// finder of breaks that `measure` asks for; what it reads again is read in blocks of
// `blockSize`.
WrapResult WrapMeasuredText(TextReader& source, TextWriter& destination, LineWidth width,
                            const TextMeasure& measure,
                            std::size_t blockSize = TextReader::DefaultBlockSize);

// How the measured text is wrapped on threads of its own: in chunks of whole lines of at most
// `chunkBytes`, each wrapped by one of `workers` threads as the calling thread would, since
// every line is wrapped apart from the others. No workers: on the calling thread alone.
struct LineChunking {
    std::size_t chunkBytes = std::size_t{1} << 16;
    unsigned workers = 0;
};

// The chunking for the processors that this process may run on: those that the reading and
// writing threads leave, at most ten, which keeps the memory of the chunks in flight within a
// few megabytes; none on three processors or fewer, where one worker would only take turns with
// the reading thread.
LineChunking LineChunkingForThisMachine();

// WrapMeasuredText in chunks: the same bytes. The calling thread reads, cuts the chunks (two
// more than the workers in flight at most) and writes their outputs in order, all of them
// before a read that may wait; a line longer than a chunk, or one not yet whole in what a pipe
// has given, streams on the calling thread once the chunks before it are written. A source
// whose first read gives less than two chunks is wrapped without threads.
WrapResult WrapMeasuredTextInChunks(TextReader& source, TextWriter& destination, LineWidth width,
                                    const TextMeasure& measure, const LineChunking& chunking);

}  // namespace foldwright

#pragma once

#include <cstddef>
#include <string>

#include "conversion/files/ByteSource.h"
#include "conversion/output/OutputBuffers.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright {

// The source as the conversion reads it while it writes the destination, so that the reads keep
// their place among the writes:
// - A pipe, a terminal or another device may make a read wait for the next bytes. After a read
//   that returned less than asked, the lines it completed are wrapped and handed on before the
//   next read, so that a slow reader gets each line as it comes: the bytes after the last line
//   end are held back, the source pauses there (a read gives 0), and the wrapping goes on after
//   the pause. A regular file never pauses.
// - A write that failed on the writing thread stops the reading before its next read.
// - A read that fails, after writes handed over before it, is told as the write's failure if
//   one of those failed, since on one thread that write would have come first.
class InterleavedSource final : public ByteSource {
public:
    InterleavedSource(ByteSource& inner, bool mayWait) : inner_(inner), mayWait_(mayWait) {}

    // Reads go with `writer`, which fills `output`'s buffers, for as long as this lives.
    class Writing {
    public:
        Writing(InterleavedSource& source, TextWriter& writer, OutputBuffers& output);
        ~Writing();
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

        // WrapLines over the whole of `reader`, which reads this source, on through its pauses.
        WrapResult wrap(TextReader& reader, LineWidth width, const TextMeasure& measure = {});

    private:
        InterleavedSource& source_;
    };

    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::size_t readInner(char* buffer, std::size_t size);
    std::size_t holdBackPartLine(const char* buffer, std::size_t count);

    ByteSource& inner_;
    const bool mayWait_;
    bool lastReadShort_ = false;
    bool pauseNext_ = false;  // the bytes given so far end a line that a read may wait after
    bool paused_ = false;     // the last read gave 0 for a pause, not for the end
    std::string held_;        // read but not given yet: the start of a line
    TextWriter* writer_ = nullptr;
    OutputBuffers* output_ = nullptr;
};

}  // namespace foldwright

#pragma once

#include <cstddef>

#include "conversion/ByteSource.h"
#include "conversion/OutputBuffers.h"
#include "conversion/TextWriter.h"

namespace foldwright {

// The source as the conversion reads it while it writes the destination, so that the reads keep
// their place among the writes:
// - a pipe, a terminal or another device may make a read wait for the next bytes, so what has
//   been wrapped is handed on before such a read (one that follows a read that returned less
//   than asked), and a slow reader gets each line as it comes;
// - a write that failed on the writing thread stops the reading before its next read;
// - a read that fails, after writes handed over before it, is told as the write's failure if
//   one of those failed, since on one thread that write would have come first.
class InterleavedSource final : public ByteSource {
public:
    InterleavedSource(ByteSource& inner, bool mayWait) : inner_(inner), mayWait_(mayWait) {}

    // Reads go with `writer`, which fills `output`'s buffers, for as long as this lives.
    class Writing {
    public:
        Writing(InterleavedSource& source, TextWriter& writer, OutputBuffers& output)
            : source_(source) {
            source_.writer_ = &writer;
            source_.output_ = &output;
        }
        ~Writing() {
            source_.writer_ = nullptr;
            source_.output_ = nullptr;
        }
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

    private:
        InterleavedSource& source_;
    };

    std::size_t read(char* buffer, std::size_t size) override;

private:
    ByteSource& inner_;
    const bool mayWait_;
    bool lastReadShort_ = false;
    TextWriter* writer_ = nullptr;
    OutputBuffers* output_ = nullptr;
};

}  // namespace foldwright

#include "conversion/wrapping/LineChunks.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conversion/files/ByteSink.h"
#include "conversion/files/ByteSource.h"
#include "conversion/output/Threads.h"
#include "conversion/wrapping/BreakOpportunities.h"
#include "conversion/wrapping/MeasuredWrap.h"
#include "conversion/wrapping/PlainStretches.h"

namespace foldwright {

namespace {

// Whole lines of the source and what wrapping them wrote.
struct Chunk {
    std::string input;
    std::uint64_t position = 0;  // of its first byte in the source
    std::string output;
    WrapResult result;
    std::exception_ptr failure;
    bool done = false;
};

// A chunk's lines as a source, and its output as a sink.
class ChunkInput final : public ByteSource {
public:
    explicit ChunkInput(const std::string& bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size() - given_);
        std::memcpy(buffer, bytes_.data() + given_, count);
        given_ += count;
        return count;
    }

private:
    const std::string& bytes_;
    std::size_t given_ = 0;
};

class ChunkOutput final : public ByteSink {
public:
    explicit ChunkOutput(std::string& bytes) : bytes_(bytes) {}
    void write(const char* data, std::size_t size) override { bytes_.append(data, size); }

private:
    std::string& bytes_;
};

// The bytes of `outer` up to its first line end, then none: a line to stream on its own.
class FirstLine final : public ByteSource {
public:
    explicit FirstLine(TextReader& outer) : outer_(outer) {}

    std::size_t read(char* buffer, std::size_t size) override {
        return ended_ ? 0 : ReadToLineEnd(outer_, buffer, size, ended_);
    }

private:
    TextReader& outer_;
    bool ended_ = false;
};

// The next `size` bytes of `outer`, which it holds, then none.
class BufferedPart final : public ByteSource {
public:
    BufferedPart(TextReader& outer, std::size_t size) : outer_(outer), left_(size) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, left_);
        std::memcpy(buffer, outer_.begin(), count);
        outer_.consume(count);
        left_ -= count;
        return count;
    }

private:
    TextReader& outer_;
    std::size_t left_;
};

// Threads that wrap chunks handed to them, each as the calling thread would.
class ChunkWorkers {
public:
    ChunkWorkers(unsigned count, LineWidth width, const TextMeasure& measure, LineEnding ending)
        : width_(width), measure_(measure), ending_(ending) {
        for (unsigned i = 0; i < count; ++i) {
            threads_.push_back(StartWithoutInterruptions([this] { serve(); }));
        }
    }

    ~ChunkWorkers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        queued_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    ChunkWorkers(const ChunkWorkers&) = delete;
    ChunkWorkers& operator=(const ChunkWorkers&) = delete;

    void hand(Chunk& chunk) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(&chunk);
        }
        queued_.notify_one();
    }

    // Waits until `chunk` is wrapped; what failed there fails here.
    void await(Chunk& chunk) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return chunk.done; });
        if (chunk.failure) {
            std::rethrow_exception(chunk.failure);
        }
    }

private:
    void serve() {
        for (;;) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) {
                    return;
                }
                chunk = queue_.front();
                queue_.pop_front();
            }
            wrap(*chunk);
            {
                const std::lock_guard lock(mutex_);
                chunk->done = true;
            }
            done_.notify_all();
        }
    }

    void wrap(Chunk& chunk) {
        try {
            ChunkInput input(chunk.input);
            TextReader reader(input, InputBlock, chunk.position);
            // Room for the lines and their cuts at once, rather than the string's doubling.
            chunk.output.reserve(chunk.input.size() + chunk.input.size() / 4);
            ChunkOutput output(chunk.output);
            TextWriter writer(output, OutputBlock, ending_);
            chunk.result = WrapMeasuredText(reader, writer, width_, measure_, InputBlock);
            writer.flush();
        } catch (...) {
            chunk.failure = std::current_exception();
        }
    }

    // Small blocks: a chunk is read and written in a few of them, and each worker keeps them.
    static constexpr std::size_t InputBlock = std::size_t{1} << 16;
    static constexpr std::size_t OutputBlock = std::size_t{1} << 16;

    const LineWidth width_;
    const TextMeasure measure_;
    const LineEnding ending_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable done_;
    std::deque<Chunk*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The chunks in flight, in the order of the source, and the writing of their outputs.
class ChunkedWrapper {
public:
    ChunkedWrapper(TextReader& source, TextWriter& destination, LineWidth width,
                   const TextMeasure& measure, const LineChunking& chunking)
        : source_(source),
          destination_(destination),
          width_(width),
          measure_(measure),
          chunking_(chunking),
          workers_(chunking.workers, width, measure, destination.lineEnding()) {}

    WrapResult run() {
        while (source_.available() > 0 || readMore()) {
            // After a read that gave what the source had, what is buffered goes first.
            if (source_.available() < chunking_.chunkBytes && !source_.lastReadShort()) {
                source_.readMore();
            }
            const std::size_t size = std::min(source_.available(), chunking_.chunkBytes);
            const std::size_t whole = LastLineEnd(source_.begin(), size);
            if (whole == 0) {
                streamFirstLine();
            } else if (measure_.prefix == Prefix::None &&
                       FirstNotPlain(source_.begin(), whole) == whole) {
                wrapPlainHere(whole);
            } else {
                hand(whole);
            }
        }
        writeAll();
        return result_;
    }

private:
    void hand(std::size_t size) {
        if (inFlight_.size() >= static_cast<std::size_t>(chunking_.workers) + 2) {
            writeFirst();
        }
        auto chunk = std::make_unique<Chunk>();
        chunk->input.assign(source_.begin(), size);
        chunk->position = source_.position();
        source_.consume(size);
        workers_.hand(*chunk);
        inFlight_.push_back(std::move(chunk));
    }

    // A line that no chunk holds whole, after what comes before it: measured as it streams.
    void streamFirstLine() {
        writeAll();
        FirstLine line(source_);
        TextReader reader(line, TextReader::DefaultBlockSize, source_.position());
        const auto breaks = BreakOpportunitiesFor(measure_);
        result_.overlongLines +=
            WrapMeasured(reader, destination_, width_, measure_, breaks.get()).overlongLines;
    }

    // Plain lines alone, which the fast path wraps as they are measured, here rather than on a
    // worker: a copy less of each byte, which is what plain text costs.
    void wrapPlainHere(std::size_t size) {
        writeAll();
        BufferedPart part(source_, size);
        TextReader reader(part, TextReader::DefaultBlockSize, source_.position());
        result_.overlongLines += WrapLines(reader, destination_, width_).overlongLines;
    }

    // A source that gives what it has may wait at the next read: what is wrapped goes out first,
    // as the calling thread alone would have written it by then. Only when nothing is buffered.
    bool readMore() {
        if (source_.lastReadShort()) {
            writeAll();
        }
        return source_.readMore();
    }

    void writeFirst() {
        Chunk& chunk = *inFlight_.front();
        workers_.await(chunk);
        destination_.write(chunk.output.data(), chunk.output.size());
        result_.overlongLines += chunk.result.overlongLines;
        inFlight_.pop_front();
    }

    void writeAll() {
        while (!inFlight_.empty()) {
            writeFirst();
        }
    }

    TextReader& source_;
    TextWriter& destination_;
    const LineWidth width_;
    const TextMeasure measure_;
    const LineChunking chunking_;
    // Before the workers, so that they are stopped before the chunks they may still wrap go.
    std::deque<std::unique_ptr<Chunk>> inFlight_;
    ChunkWorkers workers_;
    WrapResult result_;
};

}  // namespace

WrapResult WrapMeasuredText(TextReader& source, TextWriter& destination, LineWidth width,
                            const TextMeasure& measure, std::size_t blockSize) {
    const auto breaks = BreakOpportunitiesFor(measure);
    if (measure.prefix == Prefix::None) {
        return WrapInPlainStretches(source, destination, width, measure, breaks.get(),
                                    PlainStretches::DefaultLookAhead, blockSize);
    }
    return WrapMeasured(source, destination, width, measure, breaks.get());
}

LineChunking LineChunkingForThisMachine() {
    constexpr unsigned MostWorkers = 10;
    const unsigned processors = AvailableProcessors();
    LineChunking chunking;
    chunking.workers = processors > 3 ? std::min(processors - 2, MostWorkers) : 0;
    return chunking;
}

WrapResult WrapMeasuredTextInChunks(TextReader& source, TextWriter& destination, LineWidth width,
                                    const TextMeasure& measure, const LineChunking& chunking) {
    // Only what one read gives decides, since a pipe's next read may wait.
    if (source.available() == 0) {
        source.readMore();
    }
    if (chunking.workers == 0 || source.available() < 2 * chunking.chunkBytes) {
        return WrapMeasuredText(source, destination, width, measure);
    }
    return ChunkedWrapper(source, destination, width, measure, chunking).run();
}

}  // namespace foldwright

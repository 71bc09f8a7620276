#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "conversion/files/ByteSink.h"
#include "conversion/files/FileSystem.h"
#include "conversion/output/OutputBuffers.h"
#include "conversion/output/OutputResources.h"

namespace foldwright {

// Whether a conversion writes its destination on a thread of its own while it reads and wraps
// the source on the calling thread. Either way the same bytes reach the same files in the same
// order, and the caller sees the same messages and outcomes.
enum class WritingThreadChoice {
    // A thread when it can help: more than one processor to run on, a processor to spare among
    // them and in the machine (fewer threads ready to run than processors, where the system
    // says), and a regular source of at least SmallSourceSize bytes. A pipe, a terminal or
    // another device runs on one thread, so that a failed write is told before a read that may
    // wait for ever.
    Automatic,
    Never,
    Always,
};

// Below this a thread costs more to start than it saves.
inline constexpr std::uint64_t SmallSourceSize = std::uint64_t{1} << 20;

// What the automatic choice asks of the machine.
struct Processors {
    unsigned available;                // to this process: its affinity
    unsigned online;                   // in the machine
    std::optional<unsigned> runnable;  // threads running or ready to run, this one included
    // The same on the available processors, asked only where they are fewer than those online.
    std::optional<unsigned> runnableOnAvailable = std::nullopt;
};
Processors ProcessorsNow();

// `processors` as they are now (ProcessorsNow) unless given; asked for only when the source
// could take a thread at all, so that a small file pays for no look at the system.
bool UsesWritingThread(WritingThreadChoice choice, const FileFacts& source,
                       std::optional<Processors> processors = std::nullopt);

// The buffers through which a conversion writes to `destination`, in blocks of `blockSize`,
// taken from `resources`. Throws std::bad_alloc when not even one buffer can be had; a writing
// thread that cannot start leaves the writes on the calling thread.
std::unique_ptr<OutputBuffers> OpenOutput(ByteSink& destination, std::size_t blockSize,
                                          bool writingThread,
                                          const OutputResources& resources = {});

}  // namespace foldwright

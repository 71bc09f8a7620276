#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "conversion/files/ByteSink.h"
#include "conversion/output/CrowdingJudge.h"
#include "conversion/output/OutputBuffers.h"
#include "conversion/output/OutputResources.h"
#include "conversion/output/Threads.h"

namespace foldwright {

// Writes the destination on a thread of its own while the converting thread reads and wraps.
// The buffers form a small ring: the converting thread fills one while the writing thread
// writes the ones handed over before it, in order, and a full buffer changes hands without
// being copied. Each buffer is made the first time it is needed, so a short output uses one.
//
// The writing thread writes the buffers in order and stops at the first write that fails; the
// converting thread learns of the failure at its next hand-over or read, and throws it. Bytes
// that lie outside the buffers (a run of lines that fit, passed through from the reader's
// buffer) are copied into them, since the reader reuses its buffer once the call returns. The
// interruption signals stay with the converting thread. The thread is joined when this goes,
// after it has written what was handed over.
//
// Each side waits for the other by watching the counts for up to SpinTime before it sleeps: a
// side that sleeps and is woken for every buffer costs more than the thread saves, most of all in
// a virtual machine, where waking an idle processor is dear. It watches only while its waits end
// within that time: after a longer one it sleeps at once, until a wait is short again. Where the
// machine is crowded (see CrowdingJudge, which judges every HandOversPerCheck hand-overs), the
// converting thread lets the writing thread finish what it has and makes the writes itself until it
// is crowded no more.
//
// The thread only makes the conversion faster: where it cannot start, or a buffer of the ring
// cannot be had, the converting thread makes every write from then on, after those handed over
// before, in a buffer that it has. Only the first buffer is needed: without it this is not made.
class WritingThread final : public OutputBuffers {
public:
    static constexpr std::size_t Slots = 4;
    static constexpr std::chrono::microseconds SpinTime{1000};
    static constexpr std::uint64_t HandOversPerCheck = 32;

    // How long the converting thread has waited for a processor so far, where the system says.
    using ProcessorWait = std::optional<std::chrono::nanoseconds> (*)();

    // Throws std::bad_alloc when the first buffer cannot be had.
    WritingThread(ByteSink& sink, std::size_t blockSize,
                  ProcessorWait processorWait = TimeWaitedForAProcessor,
                  const OutputResources& resources = {});
    ~WritingThread() override;
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;

    std::span<char> first() override { return fillable(); }
    std::span<char> handOver(std::size_t filled) override;
    std::span<char> writeOutside(const char* data, std::size_t size) override;
    void throwIfFailed() override;
    void finish() override;

    // Whether the converting thread makes the writes for now.
    bool writesHere() const { return writesHere_; }

private:
    void writeHandedOver();
    bool awaitWork();
    std::span<char> fillable();
    std::unique_ptr<char[]> newSlotOrNone();
    void writeHereFromNowOn();
    void awaitWritten(std::uint64_t upTo);
    void queue(std::size_t filled);
    void decideWhereToWrite();
    void stop();
    void throwFailure() const { std::rethrow_exception(failure_); }

    ByteSink& sink_;
    const std::size_t slotSize_;
    const ProcessorWait processorWait_;
    const std::function<std::unique_ptr<char[]>(std::size_t size)> newBuffer_;
    std::mutex mutex_;
    std::condition_variable handedOver_;  // the writing thread sleeps for work
    std::condition_variable written_;     // the converting thread sleeps for written buffers
    // Buffers by number modulo Slots; `queued_` counts those handed over, `done_` those written.
    // Each count changes on one thread only, under the lock, so that a side asleep on it misses
    // no change.
    std::vector<std::unique_ptr<char[]>> slots_;
    std::vector<std::size_t> sizes_;
    std::atomic<std::uint64_t> queued_{0};
    std::atomic<std::uint64_t> done_{0};
    // Whether each side's last wait ended within SpinTime, its own.
    bool convertingWatches_ = true;
    bool writingWatches_ = true;
    // Times each side has waited longer than SpinTime for the other, since the judge last
    // looked (the converting thread's own count), and in all (the writing thread's).
    std::uint32_t convertingSlept_ = 0;
    std::atomic<std::uint32_t> writingSlept_{0};
    std::uint32_t writingSleptBefore_ = 0;
    std::atomic<bool> closing_{false};
    std::atomic<bool> failed_{false};
    std::exception_ptr failure_;  // set before `failed_`
    // The converting thread's own.
    bool writesHere_ = false;
    bool alone_ = false;  // the writing thread never started, or has ended for good
    std::uint64_t handOvers_ = 0;
    CrowdingJudge crowding_;
    std::thread thread_;
};

}  // namespace foldwright

#include "conversion/output/WritingThread.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace foldwright {

namespace {

void PauseBriefly() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Whether `ready` holds before `deadline`, watched with the processor's pause hint.
template <typename Ready>
bool WatchUntil(std::chrono::steady_clock::time_point deadline, Ready ready) {
    do {
        for (int i = 0; i < 64; ++i) {
            if (ready()) {
                return true;
            }
            PauseBriefly();
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Returns once `ready` holds: watched for up to WritingThread::SpinTime where `watches` says so,
// then asleep on `changed`. A wait longer than the watching time is counted in `slept`, and
// the next wait sleeps at once: a side that waits long for the other (a slow reader at the end
// of a pipe, a slow disk) would only burn the time it watches, once per buffer.
template <typename Ready, typename Count>
void Await(std::mutex& mutex, std::condition_variable& changed, bool& watches, Count& slept,
           Ready ready) {
    if (ready()) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (watches && WatchUntil(start + WritingThread::SpinTime, ready)) {
        return;
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, ready);
    }
    watches = std::chrono::steady_clock::now() - start <= WritingThread::SpinTime;
    if (!watches) {
        slept = slept + 1;  // the count is the sleeper's own: no other thread adds to it
    }
}

}  // namespace

// The first buffer comes before the thread, so that a constructor that throws leaves no thread
// running. The thread may start long before the first hand-over: it writes nothing until then.
WritingThread::WritingThread(ByteSink& sink, std::size_t blockSize, ProcessorWait processorWait,
                             const OutputResources& resources)
    : sink_(sink),
      slotSize_(std::max<std::size_t>(blockSize, 2)),
      processorWait_(processorWait),
      newBuffer_(resources.newBuffer),
      slots_(Slots),
      sizes_(Slots, 0) {
    slots_[0] = newBuffer_(slotSize_);
    try {
        thread_ = resources.startThread([this] { writeHandedOver(); });
    } catch (const std::system_error&) {
        writeHereFromNowOn();
    }
}

WritingThread::~WritingThread() {
    stop();
}

void WritingThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        closing_.store(true, std::memory_order_release);
    }
    handedOver_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Whether a buffer waits to be written; false once none does and none will.
bool WritingThread::awaitWork() {
    const std::uint64_t done = done_.load(std::memory_order_relaxed);
    Await(mutex_, handedOver_, writingWatches_, writingSlept_, [&] {
        return queued_.load(std::memory_order_acquire) != done ||
               closing_.load(std::memory_order_acquire);
    });
    return queued_.load(std::memory_order_acquire) != done;
}

void WritingThread::writeHandedOver() {
    while (awaitWork()) {
        const std::uint64_t done = done_.load(std::memory_order_relaxed);
        const std::size_t slot = done % Slots;
        try {
            sink_.write(slots_[slot].get(), sizes_[slot]);
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                failed_.store(true, std::memory_order_release);
            }
            written_.notify_one();
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            done_.store(done + 1, std::memory_order_release);
        }
        written_.notify_one();
    }
}

// Returns once the writing thread has written the buffers numbered below `upTo`; throws the
// failure if it failed first.
void WritingThread::awaitWritten(std::uint64_t upTo) {
    Await(mutex_, written_, convertingWatches_, convertingSlept_, [&] {
        return done_.load(std::memory_order_acquire) >= upTo ||
               failed_.load(std::memory_order_acquire);
    });
    throwIfFailed();
}

// The buffer numbered `queued_`, once it has been written if it was in use.
std::span<char> WritingThread::fillable() {
    const std::uint64_t queued = queued_.load(std::memory_order_relaxed);
    if (queued >= Slots && !writesHere_) {
        awaitWritten(queued - Slots + 1);
    }
    std::unique_ptr<char[]>& slot = slots_[queued % Slots];
    if (!slot) {
        slot = newSlotOrNone();
    }
    if (!slot) {
        // The first buffer stands in: the ring is written out by then, so it is free.
        writeHereFromNowOn();
        slot.swap(slots_[0]);
    }
    return {slot.get(), slotSize_};
}

std::unique_ptr<char[]> WritingThread::newSlotOrNone() {
    try {
        return newBuffer_(slotSize_);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Lets the writing thread write what it was handed and end, and makes every write here after.
void WritingThread::writeHereFromNowOn() {
    awaitWritten(queued_.load(std::memory_order_relaxed));
    stop();
    alone_ = true;
    writesHere_ = true;
}

void WritingThread::queue(std::size_t filled) {
    throwIfFailed();
    const std::uint64_t queued = queued_.load(std::memory_order_relaxed);
    sizes_[queued % Slots] = filled;
    {
        const std::lock_guard lock(mutex_);
        queued_.store(queued + 1, std::memory_order_release);
    }
    handedOver_.notify_one();
}

void WritingThread::decideWhereToWrite() {
    const std::uint32_t writingSlept = writingSlept_.load(std::memory_order_relaxed);
    const bool tookTurns = convertingSlept_ > 0 && writingSlept != writingSleptBefore_;
    const bool crowded = crowding_.judge(CrowdingJudge::Clock::now(), processorWait_(), tookTurns);
    if (crowded && !writesHere_) {
        awaitWritten(queued_.load(std::memory_order_relaxed));
    }
    writesHere_ = crowded;
    // Counted from here: waiting for the writing thread to finish is no turn taken.
    convertingSlept_ = 0;
    writingSleptBefore_ = writingSlept_.load(std::memory_order_relaxed);
}

std::span<char> WritingThread::handOver(std::size_t filled) {
    if (writesHere_) {
        sink_.write(fillable().data(), filled);
    } else if (filled > 0) {
        queue(filled);
    }
    if (!alone_ && ++handOvers_ % HandOversPerCheck == 0) {
        decideWhereToWrite();
    }
    return fillable();
}

// The bytes belong to the caller once this returns, so the writing thread gets a copy of them,
// a buffer at a time; while the converting thread makes the writes, it writes them as they are.
std::span<char> WritingThread::writeOutside(const char* data, std::size_t size) {
    if (writesHere_) {
        sink_.write(data, size);
        return fillable();
    }
    std::span<char> buffer = fillable();
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(size - done, buffer.size());
        std::memcpy(buffer.data(), data + done, piece);
        done += piece;
        buffer = handOver(piece);
    }
    return buffer;
}

void WritingThread::throwIfFailed() {
    if (failed_.load(std::memory_order_acquire)) {
        throwFailure();
    }
}

void WritingThread::finish() {
    stop();
    throwIfFailed();
}

}  // namespace foldwright

#include "conversion/WritingThread.h"

#include <algorithm>

#include "conversion/Threads.h"

namespace foldwright {

WritingThread::WritingThread(ByteSink& sink, std::size_t blockSize)
    : sink_(sink),
      slotSize_(std::max<std::size_t>(blockSize, 2)),
      slots_(Slots),
      sizes_(Slots, 0),
      thread_(StartWithoutInterruptions([this] { writeHandedOver(); })) {}

WritingThread::~WritingThread() {
    stop();
}

void WritingThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    handedOver_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WritingThread::writeHandedOver() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handedOver_.wait(lock, [this] { return done_ < queued_ || closing_; });
        if (done_ == queued_) {
            return;
        }
        const std::size_t slot = done_ % Slots;
        const char* const data = slots_[slot].get();
        const std::size_t size = sizes_[slot];
        lock.unlock();
        try {
            sink_.write(data, size);
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            failed_.store(true, std::memory_order_release);
            written_.notify_one();
            return;
        }
        lock.lock();
        ++done_;
        written_.notify_one();
    }
}

// The buffer numbered `queued_`, once it has been written if it was in use.
std::span<char> WritingThread::fillable() {
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return queued_ - done_ < Slots || failure_; });
    if (failure_) {
        throwFailure();
    }
    std::unique_ptr<char[]>& slot = slots_[queued_ % Slots];
    if (!slot) {
        slot = std::make_unique_for_overwrite<char[]>(slotSize_);
    }
    return {slot.get(), slotSize_};
}

void WritingThread::queue(std::size_t filled) {
    {
        const std::lock_guard lock(mutex_);
        if (failure_) {
            throwFailure();
        }
        sizes_[queued_ % Slots] = filled;
        ++queued_;
    }
    handedOver_.notify_one();
}

std::span<char> WritingThread::handOver(std::size_t filled) {
    if (filled > 0) {
        queue(filled);
    }
    return fillable();
}

// The bytes belong to the caller once this returns, so they are written here, once the writing
// thread has written everything before them and waits: copying them into the buffers would cost
// more than the writing thread saves on them.
std::span<char> WritingThread::writeOutside(const char* data, std::size_t size) {
    {
        std::unique_lock lock(mutex_);
        written_.wait(lock, [this] { return done_ == queued_ || failure_; });
        if (failure_) {
            throwFailure();
        }
    }
    sink_.write(data, size);
    return fillable();
}

void WritingThread::throwIfFailed() {
    if (failed_.load(std::memory_order_acquire)) {
        const std::lock_guard lock(mutex_);
        throwFailure();
    }
}

void WritingThread::finish() {
    stop();
    if (failure_) {
        throwFailure();
    }
}

}  // namespace foldwright

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "conversion/ByteSink.h"
#include "conversion/OutputBuffers.h"

namespace foldwright {

// Writes the destination on a thread of its own while the converting thread reads and wraps.
// The buffers form a small ring: the converting thread fills one while the writing thread
// writes the ones handed over before it, in order, and a full buffer changes hands without
// being copied. Each buffer is made the first time it is needed, so a short output uses one.
//
// The writing thread makes the same writes, of the same sizes, that the converting thread would
// make (a piece larger than a buffer, which lies outside them, is written by the converting
// thread itself once the writing thread has caught up), and stops at the first that fails; the
// converting thread learns of the failure at its next hand-over or read, and throws it. The
// interruption signals stay with the converting thread. The thread is joined when this goes, after
// it has written what was handed over.
class WritingThread final : public OutputBuffers {
public:
    static constexpr std::size_t Slots = 4;

    WritingThread(ByteSink& sink, std::size_t blockSize);
    ~WritingThread() override;
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;

    std::span<char> first() override { return fillable(); }
    std::span<char> handOver(std::size_t filled) override;
    std::span<char> writeOutside(const char* data, std::size_t size) override;
    void throwIfFailed() override;
    void finish() override;

private:
    void writeHandedOver();
    std::span<char> fillable();
    void queue(std::size_t filled);
    void stop();
    void throwFailure() const { std::rethrow_exception(failure_); }

    ByteSink& sink_;
    const std::size_t slotSize_;
    std::mutex mutex_;
    std::condition_variable handedOver_;  // the writing thread waits for work
    std::condition_variable written_;     // the converting thread waits for a free buffer
    // Buffers by number modulo Slots; `queued_` counts those handed over, `done_` those written.
    std::vector<std::unique_ptr<char[]>> slots_;
    std::vector<std::size_t> sizes_;
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool closing_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> failed_{false};  // read without the lock before every read of the source
    std::thread thread_;
};

}  // namespace foldwright

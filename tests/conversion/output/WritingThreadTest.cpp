#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "conversion/files/FileError.h"
#include "conversion/output/DirectOutput.h"
#include "conversion/output/OutputResources.h"
#include "conversion/output/Threads.h"
#include "conversion/output/WritingThread.h"
#include "conversion/output/WritingThreadChoice.h"
#include "conversion/output/posix/ThreadStat.h"

namespace foldwright {
namespace {

// Fails its `failing`th write (counted from 1) as a full disk would, after collecting the ones
// before it.
class FailingSink final : public ByteSink {
public:
    explicit FailingSink(int failing) : failing_(failing) {}

    void write(const char* data, std::size_t size) override {
        if (std::this_thread::get_id() == caller_) {
            ++writesOnCaller;
        }
        if (++writes == failing_) {
            throw FileError(FileRole::Destination, "write", "No space left on device");
        }
        bytes.append(data, size);
    }

    std::atomic<int> writes = 0;
    std::atomic<int> writesOnCaller = 0;  // on the thread that made the sink
    std::string bytes;

private:
    int failing_;
    std::thread::id caller_ = std::this_thread::get_id();
};

// Hands over `count` buffers of 16 bytes, each filled with its own letter, then finishes.
void HandOverLetters(WritingThread& thread, int count) {
    std::span<char> buffer = thread.first();
    for (int i = 0; i < count; ++i) {
        std::memset(buffer.data(), 'a' + i % 26, 16);
        buffer = thread.handOver(16);
    }
    thread.finish();
}

TEST(WritingThread, WritesEveryBufferInTheOrderHandedOver) {
    FailingSink sink(0);
    WritingThread thread(sink, 16);
    HandOverLetters(thread, 100);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += std::string(16, static_cast<char>('a' + i % 26));
    }
    EXPECT_EQ(sink.bytes, expected);
}

TEST(WritingThread, WritesBytesFromOutsideTheBuffersAfterEverythingHandedOverBefore) {
    FailingSink sink(0);
    WritingThread thread(sink, 16);
    std::span<char> buffer = thread.first();
    for (int i = 0; i < 10; ++i) {
        std::memset(buffer.data(), 'a', 16);
        buffer = thread.handOver(16);
    }
    const std::string outside(100, 'x');
    buffer = thread.writeOutside(outside.data(), outside.size());
    buffer[0] = 'y';
    thread.handOver(1);
    thread.finish();
    EXPECT_EQ(sink.bytes, std::string(160, 'a') + outside + "y");
    EXPECT_EQ(sink.writes, 18);  // ten buffers, the bytes outside them in seven, one byte
}

// The converting thread learns of the failure by the end at the latest, with the system's
// reason, and nothing is written after the write that failed.
TEST(WritingThread, StopsAtTheFirstFailedWriteAndThrowsItOnTheConvertingThread) {
    FailingSink sink(3);
    WritingThread thread(sink, 16);
    try {
        HandOverLetters(thread, 50);
        FAIL() << "the failed write was not reported";
    } catch (const FileError& error) {
        EXPECT_EQ(error.reason(), "No space left on device");
    }
    EXPECT_EQ(sink.writes, 3);
    EXPECT_EQ(sink.bytes, std::string(16, 'a') + std::string(16, 'b'));
}

// How long the converting thread has waited for a processor, as a crowded machine would say it
// while `Crowded` is set: an hour more at every look, so that every stretch counts as crowded.
bool Crowded = false;
std::chrono::nanoseconds WaitedSoFar{0};
std::optional<std::chrono::nanoseconds> CrowdedWhileSet() {
    if (Crowded) {
        WaitedSoFar += std::chrono::hours(1);
    }
    return WaitedSoFar;
}

constexpr int Stretch = static_cast<int>(WritingThread::HandOversPerCheck);

// While the machine is crowded the converting thread makes the writes itself, and once it is
// calm the writing thread takes them back; the same writes reach the sink in the same order.
TEST(WritingThread, MakesTheWritesItselfWhileTheMachineIsCrowded) {
    FailingSink sink(0);
    WritingThread thread(sink, 16, CrowdedWhileSet);
    std::span<char> buffer = thread.first();
    std::string expected;
    bool cameBack = false;
    const int count = 20 * Stretch;
    for (int i = 0; i < count; ++i) {
        Crowded = i >= 4 * Stretch && i < 10 * Stretch;
        std::memset(buffer.data(), 'a' + i % 26, 16);
        expected.append(16, static_cast<char>('a' + i % 26));
        buffer = thread.handOver(16);
        cameBack = cameBack || thread.writesHere();
    }
    EXPECT_FALSE(thread.writesHere()) << "the writes never went back to the writing thread";
    thread.finish();
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(sink.writes, count);
    EXPECT_GT(sink.writesOnCaller, 0);
    EXPECT_LT(sink.writesOnCaller, count);
}

TEST(WritingThread, ThrowsAWriteThatFailsWhileTheConvertingThreadWrites) {
    Crowded = true;
    FailingSink sink(5 * Stretch);
    {
        WritingThread thread(sink, 16, CrowdedWhileSet);
        try {
            HandOverLetters(thread, 10 * Stretch);
            ADD_FAILURE() << "the failed write was not reported";
        } catch (const FileError& error) {
            EXPECT_EQ(error.reason(), "No space left on device");
        }
        EXPECT_TRUE(thread.writesHere());
    }
    Crowded = false;
    EXPECT_EQ(sink.writes, 5 * Stretch);
    EXPECT_EQ(sink.bytes.size(), std::size_t{16} * (5 * Stretch - 1));
}

// A sink slower than the converting thread's watching, on the writing thread only.
class SlowSink final : public ByteSink {
public:
    void write(const char* data, std::size_t size) override {
        if (std::this_thread::get_id() != caller_) {
            std::this_thread::sleep_for(4 * WritingThread::SpinTime);
        }
        bytes.append(data, size);
    }
    std::string bytes;

private:
    std::thread::id caller_ = std::this_thread::get_id();
};

std::optional<std::chrono::nanoseconds> NeverWaited() {
    return std::chrono::nanoseconds{0};
}

// A system that keeps no count of the wait for a processor, as Windows.
std::optional<std::chrono::nanoseconds> NoWaitClock() {
    return std::nullopt;
}

// Where neither side keeps the other busy, each sleeps for the other in turn (the converting
// thread for a buffer to fill, the writing thread for one to write), and the converting thread
// takes the writes, though no wait for a processor says the machine is crowded, and also where
// the system counts no such wait at all.
TEST(WritingThread, MakesTheWritesItselfWhereTheThreadsTakeTurnsToSleep) {
    for (const WritingThread::ProcessorWait processorWait : {NeverWaited, NoWaitClock}) {
        SCOPED_TRACE(processorWait == NoWaitClock ? "no wait clock" : "no wait");
        SlowSink sink;
        WritingThread thread(sink, 16, processorWait);
        std::span<char> buffer = thread.first();
        std::string expected;
        for (int i = 0; i < 4 * Stretch && !thread.writesHere(); ++i) {
            std::memset(buffer.data(), 'a' + i % 26, 16);
            expected.append(16, static_cast<char>('a' + i % 26));
            buffer = thread.handOver(16);
            if (i % 8 == 7) {
                // Long enough for the writing thread to write the ring empty and sleep.
                std::this_thread::sleep_for(30 * WritingThread::SpinTime);
            }
        }
        EXPECT_TRUE(thread.writesHere());
        thread.finish();
        EXPECT_EQ(sink.bytes, expected);
    }
}

// The machine turns crowded while the writing thread is still behind with its ring: the
// converting thread must let it write what was handed over before it makes the next write.
TEST(WritingThread, MakesTheWritesItselfOnlyAfterTheQueuedBuffersWhenTheMachineTurnsCrowded) {
    SlowSink sink;
    WritingThread thread(sink, 16, CrowdedWhileSet);
    std::span<char> buffer = thread.first();
    std::string expected;
    bool cameHere = false;
    for (int i = 0; i < 6 * Stretch; ++i) {
        Crowded = i >= 40;
        std::memset(buffer.data(), 'a' + i % 26, 16);
        expected.append(16, static_cast<char>('a' + i % 26));
        buffer = thread.handOver(16);
        cameHere = cameHere || thread.writesHere();
    }
    Crowded = false;
    thread.finish();
    EXPECT_TRUE(cameHere) << "the converting thread never took the writes";
    EXPECT_EQ(sink.bytes, expected);
}

// A system that has no thread to give (EAGAIN, as under a limit on the user's processes).
std::thread NoThread(std::function<void()>) {
    throw std::system_error(EAGAIN, std::generic_category(), "cannot start a thread");
}

// Buffers from the system until the `failing`th (counted from 1), which the system cannot give,
// nor any after it.
OutputResources BuffersUntil(int failing, int& made) {
    OutputResources resources;
    resources.newBuffer = [failing, &made](std::size_t size) {
        if (++made >= failing) {
            throw std::bad_alloc();
        }
        return NewBuffer(size);
    };
    return resources;
}

// The thread is only a way to go faster: without it every write is made on the converting
// thread, the same bytes in the same order.
TEST(WritingThread, MakesEveryWriteItselfWhenNoThreadCanStart) {
    FailingSink sink(0);
    WritingThread thread(sink, 16, TimeWaitedForAProcessor, {.startThread = NoThread});
    EXPECT_TRUE(thread.writesHere());
    HandOverLetters(thread, 3 * Stretch);
    std::string expected;
    for (int i = 0; i < 3 * Stretch; ++i) {
        expected += std::string(16, static_cast<char>('a' + i % 26));
    }
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(sink.writesOnCaller, 3 * Stretch);
}

TEST(WritingThread, ThrowsWhenNotEvenTheFirstBufferCanBeHad) {
    FailingSink sink(0);
    int made = 0;
    EXPECT_THROW(WritingThread(sink, 16, TimeWaitedForAProcessor, BuffersUntil(1, made)),
                 std::bad_alloc);
    EXPECT_EQ(sink.writes, 0);
}

// A buffer of the ring that cannot be had, while the slow writing thread still has the ones
// before it to write: the converting thread makes the writes from then on, after those.
class RingBufferThatCannotBeHad : public ::testing::TestWithParam<int> {};

TEST_P(RingBufferThatCannotBeHad, LeavesTheWritesAfterTheQueuedOnesToTheConvertingThread) {
    SlowSink sink;
    int made = 0;
    WritingThread thread(sink, 16, NeverWaited, BuffersUntil(GetParam(), made));
    std::span<char> buffer = thread.first();
    std::string expected;
    for (int i = 0; i < 2 * Stretch; ++i) {
        std::memset(buffer.data(), 'a' + i % 26, 16);
        expected.append(16, static_cast<char>('a' + i % 26));
        buffer = thread.handOver(16);
    }
    EXPECT_TRUE(thread.writesHere());
    thread.finish();
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(made, GetParam()) << "asked again for a buffer after one could not be had";
}

INSTANTIATE_TEST_SUITE_P(Buffers, RingBufferThatCannotBeHad,
                         ::testing::Range(2, static_cast<int>(WritingThread::Slots) + 1),
                         [](const auto& i) { return "buffer_" + std::to_string(i.param); });

TEST(DirectOutput, ThrowsWhenItsBufferCannotBeHad) {
    FailingSink sink(0);
    int made = 0;
    EXPECT_THROW(DirectOutput(sink, 16, BuffersUntil(1, made)), std::bad_alloc);
}

// Records which signals are blocked on the thread that writes.
class MaskRecordingSink final : public ByteSink {
public:
    void write(const char*, std::size_t) override { ::pthread_sigmask(SIG_BLOCK, nullptr, &mask); }
    sigset_t mask{};
};

TEST(WritingThread, LeavesTheInterruptionSignalsToTheConvertingThreadButNotSigpipe) {
    MaskRecordingSink sink;
    WritingThread thread(sink, 16);
    thread.handOver(1);
    thread.finish();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EQ(sigismember(&sink.mask, signal), 1) << sigabbrev_np(signal);
    }
    EXPECT_EQ(sigismember(&sink.mask, SIGPIPE), 0);
    sigset_t here;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &here);
    EXPECT_EQ(sigismember(&here, SIGINT), 0) << "the converting thread kept them blocked";
}

const FileFacts LargeFile{{}, true, SmallSourceSize};
const FileFacts SmallFile{{}, true, SmallSourceSize - 1};
const FileFacts Pipe{{}, false, 0};

TEST(WritingThreadChoice, ForcedEitherWayWhateverTheSource) {
    for (const FileFacts& source : {LargeFile, SmallFile, Pipe}) {
        EXPECT_TRUE(UsesWritingThread(WritingThreadChoice::Always, source));
        EXPECT_FALSE(UsesWritingThread(WritingThreadChoice::Never, source));
    }
}

// Four processors, one thread running: this one.
const Processors Idle{4, 4, 1};

TEST(WritingThreadChoice, AutomaticallyOnlyForLargeRegularSources) {
    EXPECT_FALSE(UsesWritingThread(WritingThreadChoice::Automatic, SmallFile, Idle));
    EXPECT_FALSE(UsesWritingThread(WritingThreadChoice::Automatic, Pipe, Idle));
    EXPECT_TRUE(UsesWritingThread(WritingThreadChoice::Automatic, LargeFile, Idle));
}

// A thread needs a processor of its own to run on, and one that no other thread wants.
TEST(WritingThreadChoice, AutomaticallyOnlyWithAProcessorToSpare) {
    const auto uses = [](const Processors& processors) {
        return UsesWritingThread(WritingThreadChoice::Automatic, LargeFile, processors);
    };
    EXPECT_FALSE(uses({1, 4, 1})) << "one processor in the affinity";
    EXPECT_FALSE(uses({4, 4, 4})) << "every processor taken";
    EXPECT_FALSE(uses({4, 4, 9})) << "more threads ready than processors";
    EXPECT_TRUE(uses({4, 4, 3}));
    EXPECT_TRUE(uses({2, 15, 9})) << "pinned to two of a machine with processors to spare";
    EXPECT_TRUE(uses({4, 4, std::nullopt})) << "a system that does not say";
    EXPECT_FALSE(uses({2, 15, 3, 2})) << "pinned to two processors, another thread on one";
    EXPECT_FALSE(uses({2, 15, 15, 1})) << "pinned to two idle ones of a machine fully taken";
    EXPECT_TRUE(uses({2, 15, 3, 1})) << "pinned to two processors that only this one uses";
}

// Linux says both counts that the choice and the crowding judge go by.
TEST(WritingThreadChoice, TheSystemSaysHowBusyItIs) {
    const Processors now = ProcessorsNow();
    EXPECT_EQ(now.available, AvailableProcessors());
    ASSERT_TRUE(now.runnable.has_value()) << "from /proc/loadavg";
    EXPECT_GE(*now.runnable, 1u) << "this thread runs";
    EXPECT_TRUE(TimeWaitedForAProcessor().has_value()) << "from /proc/thread-self/schedstat";
}

// A process pinned to one core counts one processor, however many the machine has.
TEST(WritingThreadChoice, AutomaticallyNoneWhenPinnedToOneProcessor) {
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::size_t first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = AvailableProcessors();
    const bool threaded = UsesWritingThread(WritingThreadChoice::Automatic, LargeFile);
    ASSERT_EQ(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(pinned, 1u);
    EXPECT_FALSE(threaded);
    EXPECT_EQ(AvailableProcessors(), static_cast<unsigned>(CPU_COUNT(&allowed)));
}

// A thread's stat file as Linux writes it: its number, its name in parentheses, its state, 35
// more fields, the processor (the 39th) and 13 more.
std::string StatLine(const std::string& name, char state, const std::string& processor) {
    std::string line = "4242 (" + name + ") " + state;
    for (int field = 4; field < 39; ++field) {
        line += " " + std::to_string(field);
    }
    line += " " + processor;
    for (int field = 40; field <= 52; ++field) {
        line += " 0";
    }
    return line + "\n";
}

TEST(ThreadStat, GivesTheProcessorOfARunnableThreadOnly) {
    struct Case {
        const char* what;
        std::string stat;
        std::optional<unsigned> processor;
    };
    const Case cases[] = {
        {"running or ready", StatLine("cc1plus", 'R', "13"), 13},
        {"asleep", StatLine("cc1plus", 'S', "13"), std::nullopt},
        {"waiting for the disk", StatLine("cc1plus", 'D', "2"), std::nullopt},
        {"a name with blanks and parentheses", StatLine("a) S (b", 'R', "7"), 7},
        {"asleep, a name that looks running", StatLine("x) R 1 (y", 'S', "7"), std::nullopt},
        {"cut before the processor", StatLine("cc1plus", 'R', "13").substr(0, 40), std::nullopt},
        {"no name", "4242 R 1 2 3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessorOfRunnableThread(c.stat), c.processor) << c.what;
    }
    // This thread runs while it reads its own.
    std::ifstream own("/proc/thread-self/stat");
    const std::string text((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(ProcessorOfRunnableThread(text).has_value()) << text;
}

// A thread that keeps a processor busy until it goes.
class BusyLoop {
public:
    explicit BusyLoop(std::size_t processor)
        : thread_([this, processor] {
              cpu_set_t one;
              CPU_ZERO(&one);
              CPU_SET(processor, &one);
              ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
              running_ = true;
              while (!stop_) {
              }
          }) {
        while (!running_) {
            std::this_thread::yield();
        }
    }
    ~BusyLoop() {
        stop_ = true;
        thread_.join();
    }
    BusyLoop(const BusyLoop&) = delete;
    BusyLoop& operator=(const BusyLoop&) = delete;

private:
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Pinned to two processors of which a busy loop takes one, a writing thread would share a
// processor with the converting thread or the loop, however idle the rest of the machine.
TEST(WritingThreadChoice, AutomaticallyNoneWhenAThreadTakesOneOfTwoPinnedProcessors) {
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<std::size_t> processors;
    for (std::size_t processor = 0; processor < CPU_SETSIZE && processors.size() < 2; ++processor) {
        if (CPU_ISSET(processor, &allowed)) {
            processors.push_back(processor);
        }
    }
    if (processors.size() < 2) {
        GTEST_SKIP() << "one processor to run on";
    }
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(processors[0], &two);
    CPU_SET(processors[1], &two);
    ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
    std::optional<unsigned> runnable;
    bool threaded = true;
    {
        const BusyLoop loop(processors[1]);
        runnable = RunnableThreadsOnAvailableProcessors();
        threaded = UsesWritingThread(WritingThreadChoice::Automatic, LargeFile);
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
    ASSERT_TRUE(runnable.has_value()) << "from /proc/*/task/*/stat";
    EXPECT_GE(*runnable, 2u) << "this thread and the loop";
    EXPECT_FALSE(threaded);
}

}  // namespace
}  // namespace foldwright

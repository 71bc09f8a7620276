#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace foldwright {

// How many processors this process may run on: those of its affinity where the system keeps
// one, so that a process pinned to one core counts one.
unsigned AvailableProcessors();

// How many threads of the whole machine are running or ready to run at this moment, the
// caller included, where the system says.
std::optional<unsigned> RunnableThreads();

// How many threads are running or ready to run on the processors that this process may run on
// (its affinity), the caller included, where the system says.
std::optional<unsigned> RunnableThreadsOnAvailableProcessors();

// How long the calling thread has been ready to run but waited for a processor, since it
// started; nothing where the system does not say.
std::optional<std::chrono::nanoseconds> TimeWaitedForAProcessor();

// Starts `body` on a new thread that never takes the interruption signals (SIGINT, SIGTERM,
// SIGHUP), so that they reach the thread that says what an interruption leaves behind.
std::thread StartWithoutInterruptions(std::function<void()> body);

}  // namespace foldwright

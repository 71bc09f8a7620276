#pragma once

#include <functional>
#include <thread>

namespace foldwright {

// How many processors this process may run on: those of its affinity where the system keeps
// one, so that a process pinned to one core counts one.
unsigned AvailableProcessors();

// Starts `body` on a new thread that never takes the interruption signals (SIGINT, SIGTERM,
// SIGHUP), so that they reach the thread that says what an interruption leaves behind.
std::thread StartWithoutInterruptions(std::function<void()> body);

}  // namespace foldwright

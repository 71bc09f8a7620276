#pragma once

#include <optional>
#include <string_view>

namespace foldwright {

// The processor that a thread runs or waits to run on, read from the text of its stat file
// (/proc/PID/task/TID/stat); nothing when the thread neither runs nor waits to run (its state is
// not R) or the text is not such a file's.
std::optional<unsigned> ProcessorOfRunnableThread(std::string_view stat);

}  // namespace foldwright

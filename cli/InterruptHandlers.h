#pragma once

#include <string_view>

namespace foldwright::cli {

// The platform's part of InterruptNotice: handlers for the interruptions (Ctrl+C, SIGTERM,
// SIGHUP; the console's break events on Windows) that write `message` to standard error and
// then end the program as the interruption does without them: by the signal on POSIX, with
// STATUS_CONTROL_C_EXIT on Windows. `message` must stay as it is until the handlers are
// disarmed; the handler itself may do no more than write it. Interruptions that follow the
// first add nothing: the notice is written once, whole, and the program ends by the first.
// False when no handler could be installed. Where the system limits the size of files, a write
// beyond the limit fails for as long, rather than ending the program.
bool ArmInterruptHandlers(std::string_view message);
// Puts back what the interruptions did before.
void DisarmInterruptHandlers();

}  // namespace foldwright::cli

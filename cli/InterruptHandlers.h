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
// Puts back what the interruptions did before, and forgets the file to remove.
void DisarmInterruptHandlers();
// While armed, the handlers first remove the file at `path` (the new copy's hidden name, ended
// by a zero byte, which must stay as it is until the handlers are disarmed), so that an
// interruption leaves nothing beside the save file. Nothing is removed when it is empty. On
// Windows a file layer's copy removes itself (delete-on-close) and this does nothing.
void RemoveAtInterruption(std::string_view path);
// From now until ReleaseInterruptions(), interruptions wait: the new copy takes the save file's
// place, and an interruption meanwhile could tell neither what it leaves nor stop half way.
// Release after disarming, so that one that waited ends the program as it would have anyway.
void HoldInterruptions();
void ReleaseInterruptions();

}  // namespace foldwright::cli

#pragma once

namespace foldwright::ui {

// What the program says when no display can be reached, naming the converter that needs none.
extern const char NoDisplayMessage[];

// From here until WindowSystemReached, a fatal message from Qt (which Qt gives when none of
// its platform plugins reaches a display, and then aborts) ends the program with
// NoDisplayMessage on standard error and status 1: no core dump, and a reason a user can act
// on. Qt's warnings before it, which say what was tried, still reach standard error.
void ExitQuietlyWithoutADisplay();
void WindowSystemReached();

}  // namespace foldwright::ui

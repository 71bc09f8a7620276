#pragma once

#include <windows.h>

namespace foldwright::ui {

// Runs the program: answers --help and --version without a window and refuses any other
// option; otherwise opens the window centred on the screen with the first file named on the
// command line as its source and the focus on its first button, and returns once it has been
// closed.
int RunProgram(HINSTANCE instance);

}  // namespace foldwright::ui

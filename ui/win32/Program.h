#pragma once

#include <windows.h>

namespace foldwright::ui {

// Runs the program: reads no command line, opens the window centred on the screen with the
// focus on its first button, and returns once it has been closed.
int RunProgram(HINSTANCE instance);

}  // namespace foldwright::ui

#pragma once

namespace foldwright::ui {

// Runs the program: answers --help and --version without a window; otherwise takes Qt's own
// standard options from the command line, refuses any other option, opens the window centred
// on the screen with the first file named as its source, and returns once it has been closed.
// Without a display it says so and returns 1.
int RunProgram(int& argc, char** argv);

}  // namespace foldwright::ui

#pragma once

namespace foldwright::ui {

// Runs the program: takes Qt's own standard options from the command line and reads nothing
// else, opens the window centred on the screen and returns once it has been closed.
int RunProgram(int& argc, char** argv);

}  // namespace foldwright::ui

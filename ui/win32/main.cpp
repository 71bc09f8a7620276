#include <windows.h>

#include "ui/win32/Program.h"

// The program takes no arguments.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return foldwright::ui::RunProgram(instance);
}

#include "ui/qt/Program.h"

// The window takes no arguments of its own; Qt's standard options reach Qt.
int main(int argc, char** argv) {
    return foldwright::ui::RunProgram(argc, argv);
}

/*
 * Constructs the application, sets its identity, loads and shows the window, and returns the event
 * loop's exit code.
 */
#include "ui/Program.h"

#include <QApplication>

#include "ui/ApplicationIdentity.h"
#include "ui/frmMain.h"

namespace foldwright::ui {

int RunProgram(int& argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationIdentity();
    frmMain window;
    window.frmMain_Load();
    window.show();
    return QApplication::exec();
}

}  // namespace foldwright::ui

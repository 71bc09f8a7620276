/*
 * Runs the program from Qt's start-up to the event loop's exit code, with the window positioned
 * before it is shown.
 */
#include "ui/qt/Program.h"

#include <QApplication>

#include "ui/qt/ApplicationIdentity.h"
#include "ui/qt/NoSettings.h"
#include "ui/qt/frmMain.h"

namespace foldwright::ui {

int RunProgram(int& argc, char** argv) {
    // Comes before the application object, whose construction may already read Qt's settings.
    KeepNoSettings();
    QApplication application(argc, argv);
    SetApplicationIdentity();
    frmMain window;
    window.frmMain_Load();
    window.show();
    return QApplication::exec();
}

}  // namespace foldwright::ui

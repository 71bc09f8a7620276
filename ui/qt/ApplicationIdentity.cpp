/*
 * Gives Qt the program's name, version, desktop file name and default window icon; the icon is
 * built from pixmaps, which need the application object to exist already.
 */
#include "ui/qt/ApplicationIdentity.h"

#include <QApplication>

#include "ui/qt/ProgramIcon.h"

namespace foldwright::ui {

const char ApplicationId[] = FOLDWRIGHT_APPLICATION_ID;

void SetApplicationIdentity() {
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationVersion(ApplicationVersion);
    QGuiApplication::setDesktopFileName(ApplicationId);
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace foldwright::ui

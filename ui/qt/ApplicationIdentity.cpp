#include "ui/qt/ApplicationIdentity.h"

#include <QApplication>

#include "ui/qt/ProgramIcon.h"

namespace foldwright::ui {

const char ApplicationVersion[] = FOLDWRIGHT_DISPLAY_VERSION;
const char ApplicationId[] = FOLDWRIGHT_APPLICATION_ID;

std::string AboutMessage() {
    return std::string(ApplicationName) + ' ' + ApplicationVersion +
           "\n\nCopyright © 2026 The Foldwright authors";
}

void SetApplicationIdentity() {
    QApplication::setApplicationName(ApplicationName);
    QApplication::setApplicationVersion(ApplicationVersion);
    QGuiApplication::setDesktopFileName(ApplicationId);
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace foldwright::ui

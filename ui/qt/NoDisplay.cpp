/*
 * Replaces Qt's message handler while the application object is built, then puts the earlier one
 * back; the two calls belong around that construction.
 */
#include "ui/qt/NoDisplay.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace foldwright::ui {

const char NoDisplayMessage[] =
    "foldwright: the window needs a display (X11 or Wayland), and none could be reached;\n"
    "foldwright-cli converts files without one.\n";

namespace {

QtMessageHandler qtHandler = nullptr;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // _Exit ends the process here, before Qt can abort, and runs no destructors.
        std::fputs(NoDisplayMessage, stderr);
        std::_Exit(1);
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    }
}

}  // namespace

void ExitQuietlyWithoutADisplay() {
    qtHandler = qInstallMessageHandler(OnMessage);
}

void WindowSystemReached() {
    // Restored before the pointer is cleared, as OnMessage forwards through it.
    qInstallMessageHandler(qtHandler);
    qtHandler = nullptr;
}

}  // namespace foldwright::ui

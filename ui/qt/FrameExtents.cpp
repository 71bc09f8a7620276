/*
 * Finds the window's frame margins before it is shown, by asking the X11 helper on the "xcb"
 * platform and the native window handle elsewhere.
 */
#include "ui/qt/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef FOLDWRIGHT_X11
#include "ui/qt/x11/X11FrameExtents.h"
#endif

namespace foldwright::ui {

// Only X11 waits for the frame.
QMargins FrameBeforeShow(QWidget& window, [[maybe_unused]] std::chrono::milliseconds timeout) {
#ifdef FOLDWRIGHT_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return X11FrameBeforeShow(window, timeout);
    }
#endif
    // Forces the native window into being; a widget not yet shown may have no window handle
    // without it.
    window.winId();
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace foldwright::ui

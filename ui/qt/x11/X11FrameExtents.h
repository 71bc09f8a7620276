#pragma once

#include <QMargins>
#include <chrono>

class QWidget;

namespace foldwright::ui {

// The frame that the X11 window manager will draw around `window`, which must not have been
// shown yet: asked for beforehand (_NET_REQUEST_FRAME_EXTENTS), since X11 tells it only after a
// window is mapped, and its answer (_NET_FRAME_EXTENTS) awaited for at most `timeout`. With no
// window manager, or no answer in time, the frame counts as none.
QMargins X11FrameBeforeShow(QWidget& window, std::chrono::milliseconds timeout);

}  // namespace foldwright::ui

#pragma once

#include <QMargins>
#include <chrono>

class QWidget;

namespace foldwright::ui {

// The longest the window waits for the window manager to say how wide its frame will be.
inline constexpr std::chrono::milliseconds FrameExtentsTimeout{200};

// The frame that the window system will draw around `window`, which must not have been shown
// yet. X11 tells the frame only after a window is mapped, so there the window manager is asked
// beforehand (_NET_REQUEST_FRAME_EXTENTS) and its answer (_NET_FRAME_EXTENTS) awaited for at
// most `timeout`; with no window manager, or no answer in time, the frame counts as none. Other
// platforms give what their window knows before it is shown.
QMargins FrameBeforeShow(QWidget& window, std::chrono::milliseconds timeout = FrameExtentsTimeout);

}  // namespace foldwright::ui

#pragma once

#include <QIcon>
#include <QImage>

namespace foldwright::ui {

// The program icon at `size` pixels square: the drawn 16 x 16 and 32 x 32 images in the
// standard 16-colour palette with transparency, any other size scaled smoothly from the
// 32 x 32 one (icon themes want a 48 x 48).
QImage ProgramIconImage(int size);

// The icon with its two drawn images, for windows. Needs a running QGuiApplication.
QIcon ProgramIcon();

}  // namespace foldwright::ui

#pragma once

#include <QIcon>
#include <QImage>

namespace foldwright::ui {

// The drawn program icon at `size` pixels square, 16 or 32: the images in the standard 16-colour
// palette with transparency. Any other size gives a null image: the icon theme's larger images
// are rendered from the scalable drawing at build time.
QImage ProgramIconImage(int size);

// The icon with its two drawn images, for windows. Needs a running QGuiApplication.
QIcon ProgramIcon();

}  // namespace foldwright::ui

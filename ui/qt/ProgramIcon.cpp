/*
 * Serves the program icon from two XPM images compiled in, either singly as a QImage or together
 * as a QIcon.
 */
#include "ui/qt/ProgramIcon.h"

#include <QPixmap>

namespace {
#include "ui/icons/foldwright-16.xpm"
#include "ui/icons/foldwright-32.xpm"
}  // namespace

namespace foldwright::ui {

QImage ProgramIconImage(int size) {
    if (size == 16) {
        return QImage(foldwright_16_xpm);
    }
    if (size == 32) {
        return QImage(foldwright_32_xpm);
    }
    return {};
}

QIcon ProgramIcon() {
    QIcon icon;
    // Sizes listed here must be ones that ProgramIconImage draws, as another would contribute only
    // a null pixmap.
    for (const int size : {16, 32}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    }
    return icon;
}

}  // namespace foldwright::ui

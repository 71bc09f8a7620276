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
    const QImage drawn(foldwright_32_xpm);
    if (size == 32) {
        return drawn;
    }
    return drawn.convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    }
    return icon;
}

}  // namespace foldwright::ui

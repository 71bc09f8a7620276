// Build tool: writes the program icon at one size as PNG, for the icon theme.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "ui/qt/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: foldwright-icon-png SIZE OUTPUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size <= 0 ||
        !foldwright::ui::ProgramIconImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "foldwright-icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

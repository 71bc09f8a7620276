/*
 * Checks the identity the program gives to Qt and the desktop, and the icon that goes with it. The
 * icon exists both as images drawn by ProgramIconImage and as PNG files for the icon theme, named
 * after the application id. The drawn 16 and 32 pixel images are tested for colours and shape, the
 * files of those sizes must equal them, and the larger files are sampled at a few relative
 * positions.
 */
#include "ui/qt/ApplicationIdentity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <cstdlib>
#include <set>

#include "ui/qt/ProgramIcon.h"

namespace foldwright {
namespace {

TEST(ApplicationIdentity, NamesTheProgramItsVersionAndItsDesktopEntry) {
    ui::SetApplicationIdentity();
    EXPECT_EQ(QApplication::applicationName(), "Foldwright");
    EXPECT_EQ(QApplication::applicationVersion(), "1.00");
    EXPECT_EQ(QGuiApplication::desktopFileName(), ui::ApplicationId);
    // The id must have at least three parts separated by dots, the first in lower case: "a.b.C"
    // matches and "a.b" does not.
    EXPECT_TRUE(QRegularExpression("^[a-z][a-z0-9]*(\\.[A-Za-z][A-Za-z0-9_]*){2,}$")
                    .match(ui::ApplicationId)
                    .hasMatch())
        << ui::ApplicationId;
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST(ApplicationIdentity, AboutMessageHasNameAndVersionAnEmptyLineAndTheCopyright) {
    const QStringList lines = QString::fromStdString(ui::AboutMessage()).split('\n');
    // Asserted because the checks below index three lines; the blank one comes from two line
    // breaks in a row.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Foldwright 1.00");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Copyright © ")) << lines[2].toStdString();
}

// The 16 colours of the standard palette.
const std::set<QRgb> StandardPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

TEST(ProgramIcon, DrawnImagesUseTheStandardPaletteWithATransparentBackground) {
    for (const int size : {16, 32}) {
        // A fixed format makes the pixel values plain ARGB, comparable with the palette whatever
        // format the icon is drawn in.
        const QImage image = ui::ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        std::set<QRgb> used;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A fully transparent pixel shows nothing, so its colour is not held to the
                // palette.
                if (qAlpha(pixel) == 0) {
                    continue;
                }
                // Every other pixel must be fully opaque: partial alpha would mean smoothed edges,
                // which blend in colours from outside the palette.
                EXPECT_EQ(qAlpha(pixel), 255) << size << " at " << x << "," << y;
                EXPECT_TRUE(StandardPalette.count(pixel) == 1)
                    << size << " at " << x << "," << y << ": " << std::hex << pixel;
                used.insert(pixel);
            }
        }
        // Two corners and the middle of the left edge; at size 32 these are (0,0), (31,31) and
        // (0,16).
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, size - 1}, {0, size / 2}}) {
            EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << size << " corner " << x << "," << y;
        }
        // A yellow pencil with a grey eraser.
        EXPECT_TRUE(used.count(0xFFFFFF00)) << size;
        EXPECT_TRUE(used.count(0xFF808080)) << size;
    }
}

TEST(ProgramIcon, PencilRunsFromItsTipAtTheLowerLeftToTheEraserAtTheUpperRight) {
    const QImage image = ui::ProgramIconImage(32).convertToFormat(QImage::Format_ARGB32);
    const auto colourNear = [&image](int x, int y) { return image.pixel(x, y); };
    EXPECT_EQ(colourNear(3, 28), 0xFF000000U) << "the point";
    EXPECT_EQ(colourNear(14, 16), 0xFFFFFF00U) << "the yellow body";
    EXPECT_EQ(colourNear(25, 6), 0xFF808080U) << "the grey eraser";
}

QImage ThemeImage(int size) {
    // The macro has to be a string literal, since it is joined to the literal after it. Size 48
    // gives "/48/", then the application id and ".png". A file that cannot be read gives a null
    // image, which the comparisons of size or content then report.
    return QImage(QStringLiteral(FOLDWRIGHT_ICON_IMAGES "/%1/%2.png")
                      .arg(size)
                      .arg(QString::fromUtf8(ui::ApplicationId)))
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramIcon, ThemeImagesOfTheDrawnSizesAreTheDrawnImages) {
    for (const int size : {16, 32}) {
        EXPECT_EQ(ThemeImage(size),
                  ui::ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32))
            << size;
    }
}

TEST(ProgramIcon, LargerThemeImagesShowTheSamePencil) {
    for (const int size : {48, 64, 128}) {
        const QImage image = ThemeImage(size);
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // Takes positions as fractions of the side, so the same points serve each size. The
        // product is cut to a whole pixel: 0.45 is column 21 at size 48 and column 57 at size 128.
        const auto at = [&image, size](double x, double y) {
            return QColor::fromRgba(
                image.pixel(static_cast<int>(x * size), static_cast<int>(y * size)));
        };
        EXPECT_EQ(at(0.02, 0.02).alpha(), 0) << size << ": transparent background";
        EXPECT_EQ(at(0.98, 0.98).alpha(), 0) << size << ": transparent background";
        const QColor body = at(0.45, 0.52);
        // Bounds, not exact values, leave room for shading and smoothing in the larger pictures.
        EXPECT_GT(body.red(), 200) << size << ": a yellow body";
        EXPECT_GT(body.green(), 180) << size;
        EXPECT_LT(body.blue(), 80) << size;
        const QColor eraser = at(0.77, 0.23);
        EXPECT_EQ(eraser.alpha(), 255) << size << ": a grey eraser at the upper right";
        // Nearly equal red and blue rule out the yellow body, and the upper bound on red rules out
        // white.
        EXPECT_LT(std::abs(eraser.red() - eraser.blue()), 16) << size;
        EXPECT_LT(eraser.red(), 200) << size;
        EXPECT_EQ(at(0.11, 0.89).alpha(), 255) << size << ": the tip at the lower left";
    }
}

}  // namespace
}  // namespace foldwright

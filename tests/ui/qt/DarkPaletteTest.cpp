/*
 * Checks which of the window's colours are fixed and which follow the desktop's scheme. The
 * fixture installs a dark palette for the whole application before a test creates its window, and
 * puts the old one back afterwards. One test holds the labels to black on white, in their palette
 * and in the drawn picture; the other compares the buttons and the text box with the dark palette.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "tests/support/RecordingMessageBoxService.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "ui/qt/frmMain.h"

namespace foldwright {
namespace {

// A dark colour scheme, as desktops hand to Qt: light text on dark backgrounds.
QPalette DarkPalette() {
    // The roles get different shades, so a widget that takes its colour from the wrong role fails
    // the comparison.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
    return dark;
}

class UnderADarkPalette : public ::testing::Test {
protected:
    UnderADarkPalette() { QApplication::setPalette(dark); }
    ~UnderADarkPalette() override { QApplication::setPalette(original); }

    // Members are initialised before the constructor's body runs, so this holds the palette from
    // before the change. The destructor restores it, since the setting would otherwise reach later
    // tests.
    const QPalette original = QApplication::palette();
    const QPalette dark = DarkPalette();
};

// The darkest pixel of a part of the picture, by its lightness.
int DarkestIn(const QImage& picture, const QRect& part) {
    // Begins at the highest lightness, so an empty part gives 255 and fails the check for dark
    // text.
    int darkest = 255;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparisons.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
        }
    }
    return darkest;
}

TEST_F(UnderADarkPalette, LabelsAreBlackOnTheWhiteWindow) {
    testing::RecordingMessageBoxService messages;
    testing::FakeFileDialog dialogs;
    ui::frmMain window(messages, dialogs.runner());
    // Rendered from the widget itself, so the window need not be visible on a screen.
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(300, 8), QColor(Qt::white));
    for (const char* name : {"lblSource", "lblSave", "Label2"}) {
        const auto* label = window.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::black)) << name;
        // Drawn text: its darkest pixels are black or nearly, not the scheme's light grey.
        EXPECT_LT(DarkestIn(picture, label->geometry()), 60) << name;
    }
}

TEST_F(UnderADarkPalette, ButtonsAndTheTextBoxKeepTheSchemesColours) {
    testing::RecordingMessageBoxService messages;
    testing::FakeFileDialog dialogs;
    ui::frmMain window(messages, dialogs.runner());
    for (const char* name : {"cmdSource", "cmdSave", "cmdConvert", "cmdAbout"}) {
        const auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // Compared with the palette that was set, so these hold for whatever colours DarkPalette
        // chooses.
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), dark.color(QPalette::ButtonText))
            << name;
        EXPECT_EQ(button->palette().color(QPalette::Button), dark.color(QPalette::Button)) << name;
    }
    const auto* txtLW = window.findChild<QLineEdit*>("txtLW");
    ASSERT_NE(txtLW, nullptr);
    EXPECT_EQ(txtLW->palette().color(QPalette::Text), dark.color(QPalette::Text));
    EXPECT_EQ(txtLW->palette().color(QPalette::Base), dark.color(QPalette::Base));
}

}  // namespace
}  // namespace foldwright

/*
 * Compares the built window with its design: the place, class, caption and font of each control,
 * then the window's size, flags, icon and colours, and finally its keyboard behaviour and its
 * place on the screen. Static properties are read from a window that was never shown. Tests of
 * focus and key presses call showActive first, because Qt hands the keyboard focus only to an
 * active window. Signal spies on the buttons tell which of them a key really pressed.
 */
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <vector>

#include "tests/support/NamedCase.h"
#include "tests/ui/DesignedControls.h"
#include "tests/ui/qt/WindowFixture.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

using testing::DesignedControl;
using testing::DesignedKind;

// Without a default label, compilers can warn when a new kind is not handled. The empty string
// after the switch matches no class name.
const char* ClassFor(DesignedKind kind) {
    switch (kind) {
        case DesignedKind::CommandButton:
            return "QPushButton";
        case DesignedKind::Label:
            return "QLabel";
        case DesignedKind::TextBox:
            return "QLineEdit";
    }
    return "";
}

// The widget must be a push button, a label or a line edit, since the last cast is not checked.
QString CaptionOf(QWidget& widget) {
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        return label->text();
    }
    return qobject_cast<QLineEdit*>(&widget)->text();
}

// WindowFixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ControlDesignCases : public WindowFixture,
                           public ::testing::WithParamInterface<DesignedControl> {};

TEST_P(ControlDesignCases, StandWhereTheDesignPutsThemWithTheirCaption) {
    const DesignedControl& c = GetParam();
    QWidget& widget = control(c.name);
    // Compares the exact class name, which is stricter than a cast that would also accept
    // subclasses.
    EXPECT_STREQ(widget.metaObject()->className(), ClassFor(c.kind));
    EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(c.caption));
    // The design counts in twips, 15 to a pixel, so 4200 twips stand for 280 pixels.
    EXPECT_EQ(widget.x(), c.left / 15);
    EXPECT_EQ(widget.y(), c.top / 15);
    EXPECT_EQ(widget.height(), c.height / 15);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // A label is as wide as its caption in the font at hand; the design's width is that of
        // the same caption in the design's font, which the stand-in font matches closely.
        EXPECT_EQ(label->width(), label->sizeHint().width());
        EXPECT_NEAR(label->width(), c.width / 15, 2);
    } else {
        EXPECT_EQ(widget.width(), c.width / 15);
    }
    EXPECT_EQ(widget.font(), window.font());
    // isVisibleTo asks whether the control would show along with its window. isVisible would be
    // false here, as the window itself is not shown.
    EXPECT_TRUE(widget.isVisibleTo(&window));
}

INSTANTIATE_TEST_SUITE_P(TheDesign, ControlDesignCases,
                         ::testing::ValuesIn(testing::DesignedControls), testing::NamedCase());

TEST_F(WindowFixture, HasTheCaptionSizeAndFontOfTheDesign) {
    EXPECT_EQ(window.objectName(), "frmMain");
    EXPECT_EQ(window.windowTitle(), "Foldwright");
    // These are 6495 by 2280 twips divided by 15. With minimum and maximum equal to the size, the
    // user cannot resize the window.
    EXPECT_EQ(window.size(), QSize(433, 152));
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_EQ(window.maximumSize(), window.size());
    const QFont font = window.font();
    EXPECT_EQ(font.family(), "Arial");
    // At 96 dpi, 9.75 points are 13 pixels.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
}

TEST_F(WindowFixture, OffersMinimiseAndCloseButNoMaximise) {
    const Qt::WindowFlags flags = window.windowFlags();
    // The mask separates the window type from the hint bits that share the same flags value.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    for (const Qt::WindowType wanted :
         {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
          Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint}) {
        EXPECT_TRUE(flags.testFlag(wanted)) << wanted;
    }
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(WindowFixture, CarriesTheProgramIcon) {
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST_F(WindowFixture, IsWhiteAndItsLabelsDrawStraightOntoIt) {
    // grab() renders the window into a picture without it having to be on the screen.
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(300, 8), QColor(Qt::white));
    for (const char* name : {"lblSource", "lblSave", "Label2"}) {
        auto& label = control<QLabel>(name);
        EXPECT_FALSE(label.autoFillBackground()) << name;
        EXPECT_EQ(label.textFormat(), Qt::PlainText) << name;
        EXPECT_FALSE(label.wordWrap()) << name;
        // The caption's line is shorter than the label, so its last row shows the window.
        EXPECT_EQ(picture.pixelColor(label.x() + 1, label.y() + label.height() - 1),
                  QColor(Qt::white))
            << name;
    }
}

TEST_F(WindowFixture, LineWidthTakesAtMostTwoCharactersOfAnyKind) {
    auto& txtLW = control<QLineEdit>("txtLW");
    EXPECT_EQ(txtLW.maxLength(), 2);
    txtLW.setFocus();
    // End moves the cursor behind "70" and drops any selection, which the typed character would
    // otherwise replace. The "1" would be a third character, so it is refused.
    QTest::keyClick(&txtLW, Qt::Key_End);
    QTest::keyClicks(&txtLW, "1");
    EXPECT_EQ(txtLW.text(), "70");
    for (const char* typed : {"abc", "-95", " .5", "+x!", "é1ü"}) {
        txtLW.clear();
        const QString text = QString::fromUtf8(typed);
        for (const QChar character : text) {
            // Each character travels as the text of the key event, so letters such as é need no
            // key code of their own.
            QTest::sendKeyEvent(QTest::Click, &txtLW, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
        // Only the length is limited, not the kind of character: "-95" leaves "-9" and "é1ü"
        // leaves "é1".
        EXPECT_EQ(txtLW.text(), text.left(2)) << typed;
    }
}

TEST_F(WindowFixture, TabMovesTheFocusThroughTheButtonsAndTheLineWidthOnly) {
    showActive();
    EXPECT_EQ(QApplication::focusWidget(), &control("cmdSource"));
    std::vector<QString> visited;
    // Four steps reach the other stops, and the fifth has to close the circle at cmdSource.
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited,
              (std::vector<QString>{"cmdSave", "cmdConvert", "txtLW", "cmdAbout", "cmdSource"}));
    for (const char* name : {"lblSource", "lblSave", "Label2"}) {
        EXPECT_EQ(control(name).focusPolicy(), Qt::NoFocus) << name;
    }
}

TEST_F(WindowFixture, HasNoDefaultButtonAndIgnoresEnterAndEscapeElsewhere) {
    showActive();
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // A button that has the focus may be the default one for that time; any other must not be.
        EXPECT_FALSE(button->isDefault() && button != QApplication::focusWidget())
            << button->objectName().toStdString();
        // Held by pointer because a QSignalSpy is a QObject and cannot be copied.
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    auto& txtLW = control<QLineEdit>("txtLW");
    // The focus has to leave the buttons first, since a focused button is pressed by Return and
    // Enter.
    txtLW.setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTest::keyClick(&control("cmdAbout"), Qt::Key_Escape);
    for (const auto& spy : clicks) {
        EXPECT_EQ(spy->count(), 0);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(txtLW.text(), "70");
}

class ButtonKeyCases : public WindowFixture,
                       public ::testing::WithParamInterface<std::tuple<std::string, Qt::Key>> {};

TEST_P(ButtonKeyCases, PressTheFocusedButtonAndNoOther) {
    const auto [name, key] = GetParam();
    showActive();
    // Pressing cmdSource or cmdSave opens a dialog that needs an answer. For the other two buttons
    // it simply stays in the queue.
    dialogs.cancel();
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> clicks;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        clicks.emplace_back(button->objectName(),
                            std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }
    control(name.c_str()).setFocus();
    QTest::keyClick(QApplication::focusWidget(), key);
    for (const auto& [button, spy] : clicks) {
        EXPECT_EQ(spy->count(), button.toStdString() == name ? 1 : 0) << button.toStdString();
    }
}

// Four buttons times three keys make twelve cases, with names such as "cmdSave_by_keypad_enter".
INSTANTIATE_TEST_SUITE_P(
    EnterAndSpace, ButtonKeyCases,
    ::testing::Combine(::testing::Values(std::string("cmdSource"), std::string("cmdSave"),
                                         std::string("cmdConvert"), std::string("cmdAbout")),
                       ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space)),
    [](const auto& instance) {
        const Qt::Key key = std::get<1>(instance.param);
        const char* by = key == Qt::Key_Space   ? "_by_space"
                         : key == Qt::Key_Enter ? "_by_keypad_enter"
                                                : "_by_return";
        return std::string(std::get<0>(instance.param)) + by;
    });

// The window's outer place, frame included, against the middle of the primary screen: an odd
// difference leaves half a pixel, which the window system may round either way.
void ExpectCentred(const QRect& outer) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Doubling the offset avoids halves. With 589 pixels to spare, a left offset of 294 gives 588
    // - 589 = -1 and 295 gives +1, so both pass, while 293 gives -3 and fails.
    EXPECT_LE(std::abs(2 * (outer.left() - screen.left()) - (screen.width() - outer.width())), 1)
        << outer.left() << " on a screen " << screen.width() << " wide";
    EXPECT_LE(std::abs(2 * (outer.top() - screen.top()) - (screen.height() - outer.height())), 1)
        << outer.top() << " on a screen " << screen.height() << " high";
}

TEST_F(WindowFixture, LoadCentresTheWindowBeforeItIsFirstShown) {
    // Must run before show(), since the place is judged at the very first Show event.
    window.frmMain_Load();
    std::optional<QRect> atFirstShow;
    struct ShowWatch : QObject {
        std::optional<QRect>* seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // `*seen` is the optional itself, so only the first Show event is recorded and later
            // ones leave it alone.
            if (event->type() == QEvent::Show && !*seen) {
                *seen = static_cast<QWidget*>(watched)->frameGeometry();
            }
            // Returning false passes the event on, so the window is shown as usual.
            return false;
        }
    } watch;
    watch.seen = &atFirstShow;
    window.installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.removeEventFilter(&watch);
    ASSERT_TRUE(atFirstShow.has_value());
    // The outer width must already include the frame at this moment, or the centring would be
    // measured on the client area alone.
    EXPECT_GT(atFirstShow->width(), window.width()) << "the frame counts";
    ExpectCentred(*atFirstShow);
    // Checked again once exposed, to show that the window has not been moved off the centre since.
    ExpectCentred(window.frameGeometry());
}

}  // namespace
}  // namespace foldwright

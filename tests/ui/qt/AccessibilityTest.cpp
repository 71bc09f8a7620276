// What the window tells screen readers, as Qt's accessibility interfaces give it to at-spi.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/qt/WindowFixture.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

// Throws instead of returning null, so callers can use the reference without a check. Qt caches
// the interface of a widget and owns it, which is why the tests may compare addresses and must not
// delete it.
QAccessibleInterface& Accessible(QWidget& widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&widget);
    if (found == nullptr) {
        throw std::runtime_error("no accessible interface");
    }
    return *found;
}

// The interfaces that `button` says it controls.
std::vector<QAccessibleInterface*> Controlled(QWidget& button) {
    std::vector<QAccessibleInterface*> controlled;
    // Each relation is a pair of the other object's interface and the relation's flags; the flags
    // are dropped because the argument has already filtered them.
    for (const auto& [other, relation] : Accessible(button).relations(QAccessible::Controlled)) {
        controlled.push_back(other);
    }
    return controlled;
}

TEST_F(WindowFixture, TheLineWidthBoxIsNamedByTheLabelInFrontOfIt) {
    QAccessibleInterface& box = Accessible(control("txtLW"));
    EXPECT_EQ(box.text(QAccessible::Name), "Line width (in characters):");
    EXPECT_EQ(box.text(QAccessible::Value), "70");
    const auto labels = box.relations(QAccessible::Label);
    // The size is asserted, not merely expected, since the next line indexes the first element.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first, &Accessible(control("Label2")));
}

TEST_F(WindowFixture, EachFileButtonIsDescribedByItsPathAndControlsItsLabel) {
    for (const auto& [button, label] :
         {std::pair{"cmdSource", "lblSource"}, std::pair{"cmdSave", "lblSave"}}) {
        // This reference is taken before the click and read again after it, so the description has
        // to follow the chosen path and not stay at its first value.
        QAccessibleInterface& pressed = Accessible(control(button));
        EXPECT_EQ(pressed.text(QAccessible::Name), control<QPushButton>(button).text()) << button;
        EXPECT_EQ(pressed.text(QAccessible::Description), "(None)") << button;
        EXPECT_EQ(Controlled(control(button)),
                  std::vector<QAccessibleInterface*>{&Accessible(control(label))})
            << button;

        // The folder name holds an '&', which a label with a buddy or a button text would treat as
        // a shortcut marker. The button's name is part of the file name, so the two rounds cannot
        // pass with each other's path.
        const QString chosen = QStringLiteral("/tmp/a & b/") + button + QStringLiteral(".txt");
        dialogs.choose(chosen);
        QTest::mouseClick(&control(button), Qt::LeftButton);
        EXPECT_EQ(pressed.text(QAccessible::Description), chosen) << button;
        EXPECT_EQ(control<QLabel>(label).text(), chosen) << "an '&' stays as it is";
    }
    // These two buttons choose no file, so they must not announce a path.
    for (const char* other : {"cmdConvert", "cmdAbout"}) {
        EXPECT_TRUE(Accessible(control(other)).text(QAccessible::Description).isEmpty()) << other;
    }
}

}  // namespace
}  // namespace foldwright

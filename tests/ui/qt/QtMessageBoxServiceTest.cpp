/*
 * Opens real message boxes through QtMessageBoxService and checks both their looks and the answer
 * for each way of closing them. ShowMessage blocks while its box stands, so each test that expects
 * a box first arranges with WhenModalShows what will happen inside it. ShowAndClose does this for
 * the two parameterised suites, one for questions and one for reports, and copies the box's
 * properties into a SeenBox for checking afterwards.
 */
#include "ui/qt/QtMessageBoxService.h"

#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "tests/support/NamedCase.h"
#include "tests/ui/qt/ModalWidget.h"

namespace foldwright {
namespace {

using testing::WhenModalShows;

// Filled while the box is open and checked after ShowMessage has returned. The initial icon,
// modality and parent differ from the expected ones, so a box that was never seen fails the
// checks.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
};

// Shows one message box over `owner`, notes what it looks like, closes it with `close` and
// returns the answer.
int ShowAndClose(QWidget& owner, const std::string& text, int style, SeenBox& seen,
                 std::function<void(QMessageBox&)> close) {
    // This has to come before ShowMessage, which does not return until the box is closed. The
    // callback writes through `seen`, which therefore has to outlive the call.
    WhenModalShows<QMessageBox>([&seen, close](QMessageBox& box) {
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.icon = box.icon();
        seen.buttons = box.standardButtons();
        // defaultButton() is null when the box has none, and standardButton() turns the button
        // object back into its enum value.
        seen.defaultButton = box.defaultButton() != nullptr
                                 ? box.standardButton(box.defaultButton())
                                 : QMessageBox::NoButton;
        seen.modality = box.windowModality();
        seen.parent = box.parentWidget();
        // Comes last, so that everything above is read from a box that is still open.
        close(box);
    });
    ui::QtMessageBoxService service(&owner);
    return service.ShowMessage(text, style);
}

struct CloseCase {
    const char* name;
    std::function<void(QMessageBox&)> close;
    int answer;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

// The box must contain `which`: button() returns null for a standard button that it lacks.
void Click(QMessageBox& box, QMessageBox::StandardButton which) {
    box.button(which)->click();
}

class QuestionCases : public ::testing::TestWithParam<CloseCase> {};

TEST_P(QuestionCases, AnswerYesOnlyForTheYesButton) {
    QWidget owner;
    SeenBox seen;
    const int answer =
        ShowAndClose(owner, "Go on?\nReally?", QuestionStyle, seen, GetParam().close);
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(seen.title, "Foldwright");
    EXPECT_EQ(seen.text, "Go on?\nReally?");
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    // Equality of the whole flag set also rules out any further button.
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.parent, &owner);
}

// Without an explicit escape button, Qt takes the only button with the No role, so Escape and the
// window's close button both count as No.
INSTANTIATE_TEST_SUITE_P(
    WaysToClose, QuestionCases,
    ::testing::Values(
        CloseCase{"yes", [](QMessageBox& box) { Click(box, QMessageBox::Yes); }, YesAnswer},
        CloseCase{"no", [](QMessageBox& box) { Click(box, QMessageBox::No); }, NoAnswer},
        CloseCase{"enter_takes_the_default",
                  [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, YesAnswer},
        CloseCase{"escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
                  NoAnswer},
        CloseCase{"close_button", [](QMessageBox& box) { box.close(); }, NoAnswer}),
    testing::NamedCase());

class ReportCases : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ReportCases, ShowOneOkButtonAndAnswerOk) {
    QWidget owner;
    SeenBox seen;
    // The blank line, tags, ampersand and quotes must all reach the box unchanged.
    const std::string text = "Conversion complete.\n\n<b>not bold</b> & \"quoted\"";
    EXPECT_EQ(ShowAndClose(owner, text, ReportStyle, seen, GetParam().close), OkAnswer);
    EXPECT_EQ(seen.title, "Foldwright");
    EXPECT_EQ(seen.text, QString::fromStdString(text));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.parent, &owner);
}

// Qt makes the single button of a box its escape button too, so all three ways end in OkAnswer.
INSTANTIATE_TEST_SUITE_P(
    WaysToClose, ReportCases,
    ::testing::Values(
        CloseCase{"ok", [](QMessageBox& box) { Click(box, QMessageBox::Ok); }, OkAnswer},
        CloseCase{"escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
                  OkAnswer},
        CloseCase{"close_button", [](QMessageBox& box) { box.close(); }, OkAnswer}),
    testing::NamedCase());

// Starting from AutoText makes sure that PlainText was read from the box. Under AutoText, Qt would
// draw "<i>a</i>" as an italic letter.
TEST(QtMessageBoxService, ShowsTextAsPlainTextEvenWhenItLooksLikeMarkup) {
    QWidget owner;
    Qt::TextFormat format = Qt::AutoText;
    WhenModalShows<QMessageBox>([&format](QMessageBox& box) {
        format = box.textFormat();
        box.close();
    });
    ui::QtMessageBoxService(&owner).ShowMessage("<i>a</i>", ReportStyle);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(QtMessageBoxService, RefusesAnyOtherStyleWithoutShowingABox) {
    QWidget owner;
    ui::QtMessageBoxService service(&owner);
    // No closing is arranged here, so a box that did open would wait for an answer. The exception
    // has to come first.
    for (const int style : {0, 4, 16, 65, 36}) {
        EXPECT_THROW(service.ShowMessage("text", style), std::invalid_argument) << style;
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace foldwright

/*
 * Checks the dialog object that remembers the last chosen file and offers it again, in two ways.
 * The first tests pass it a fake runner and inspect the requests it makes; the fixture passes a
 * runner that opens Qt's own widget dialog, which is then operated through its child widgets.
 * ShowOpen() and ShowSave() block until the dialog closes, so the code that operates a dialog is
 * registered with WhenModalShows before the call. Such code mostly records values, which the test
 * compares once the call has returned.
 */
#include "ui/qt/CommonDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "tests/support/TemporaryFolder.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "tests/ui/qt/ModalWidget.h"
#include "ui/ApplicationText.h"
#include "ui/qt/PlatformFileDialog.h"

namespace foldwright {
namespace {

using testing::FakeFileDialog;
using testing::TemporaryFolder;
using testing::WhenModalShows;

// The remembered path is split for the next request: "/some/folder/a.txt" becomes the folder
// "/some/folder" and the proposed name "a.txt". The cancelled save returns false and leaves
// FileName() as it was.
TEST(CommonDialog, KeepsTheFileNameOfTheLastChoiceThroughACancel) {
    QWidget owner;
    FakeFileDialog fake;
    ui::CommonDialog CD(&owner, fake.runner());
    EXPECT_TRUE(CD.FileName().isEmpty());
    fake.choose("/some/folder/a.txt");
    fake.cancel();
    EXPECT_TRUE(CD.ShowOpen());
    EXPECT_EQ(CD.FileName(), "/some/folder/a.txt");
    EXPECT_FALSE(CD.ShowSave());
    EXPECT_EQ(CD.FileName(), "/some/folder/a.txt");
    // at() throws if the second request was not made, where plain indexing would be undefined.
    EXPECT_EQ(fake.requests.at(1).kind, ui::FileDialogKind::Save);
    EXPECT_EQ(fake.requests.at(1).folder, "/some/folder");
    EXPECT_EQ(fake.requests.at(1).proposedName, "a.txt");
}

// The filter is read when a dialog is shown, so setting it between two calls affects the second.
// Of "Text Files (*.txt)|*.txt" the request carries the part before the bar as its name filter;
// with no filter set the list is empty.
TEST(CommonDialog, ListsByTheFilterSetLast) {
    QWidget owner;
    FakeFileDialog fake;
    ui::CommonDialog CD(&owner, fake.runner());
    fake.cancel();
    fake.cancel();
    EXPECT_FALSE(CD.ShowOpen());
    CD.Filter = "Text Files (*.txt)|*.txt";
    EXPECT_FALSE(CD.ShowOpen());
    EXPECT_TRUE(fake.requests.at(0).nameFilters.isEmpty());
    EXPECT_EQ(fake.requests.at(1).nameFilters, QStringList{"Text Files (*.txt)"});
}

// The real dialog, as Qt's widget dialog, which a test can drive.
class RealDialog : public ::testing::Test {
protected:
    // Has the signature of a dialog runner, so the fixture can pass it to CD. Without
    // DontUseNativeDialog Qt may open the platform's dialog, which has no child widgets for the
    // helpers below to find.
    static std::optional<QString> WidgetDialog(QWidget* owner,
                                               const ui::FileDialogRequest& request) {
        return ui::RunPlatformFileDialog(owner, request, QFileDialog::DontUseNativeDialog);
    }

    QString path(const char* name) { return QString::fromStdString(folder.file(name)); }

    // The names the dialog lists in the folder it shows, once it has read the folder. The
    // dialog reads a folder in the background and lists what it found in batches, so this
    // waits for `expected` names, then a little longer for any name that should not be there.
    static QStringList Listed(QFileDialog& dialog, int expected) {
        // Qt's widget dialog gives its children these object names; the helpers depend on them and
        // handle a null result.
        auto* view = dialog.findChild<QListView*>("listView");
        QStringList names;
        if (view == nullptr) {
            ADD_FAILURE() << "the widget dialog has no list";
            return names;
        }
        // Rows are counted below the view's root index, which stands for the folder shown; the
        // model itself covers more of the file system.
        const auto rows = [view] { return view->model()->rowCount(view->rootIndex()); };
        if (!QTest::qWaitFor([&] { return rows() >= expected; })) {
            ADD_FAILURE() << "the widget dialog listed " << rows() << " names, not " << expected;
        }
        QTest::qWait(100);
        // The count is taken afresh, as the wait above may have brought in more rows.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            names.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
        }
        // Makes the result independent of the view's order. The sort is case-sensitive, so "D.TXT"
        // comes before "a.txt".
        names.sort();
        return names;
    }

    static QString ProposedName(QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        // A missing field yields a text that is not empty, so a test that expects no proposal
        // cannot pass by mistake.
        return edit != nullptr ? edit->text() : QString("(no name field)");
    }

    // What the dialog's accept button does.
    static void Accept(QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); }

    // Types `name` into the dialog's name field, as the user does, and clicks its accept
    // button. A dialog that proposes a file reads its folder in the background and then
    // selects that file; typing into the focused field replaces that selection.
    static void TypeAndAccept(QFileDialog& dialog, const QString& name) {
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* view = dialog.findChild<QListView*>("listView");
        // These assertions return from this helper alone and leave the dialog open; WhenModalShows
        // then closes it and fails the test.
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(view, nullptr);
        // Key events need an active window and a focused field to arrive as they do for a user.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // With an empty field no file gets selected, and the wait would run into its timeout.
        if (!edit->text().isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([view] { return view->selectionModel()->hasSelection(); }))
                << "the proposed file was never selected";
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, name);
        // Accept() goes through QDialog because QFileDialog declares accept() protected; the call
        // is virtual, so QFileDialog's version still runs.
        Accept(dialog);
    }

    // CD is given the address of owner, so owner is declared before it and destroyed after it.
    TemporaryFolder folder;
    QWidget owner;
    ui::CommonDialog CD{&owner, WidgetDialog};
};

// The file types as the dialog's list of them shows them.
QStringList ShownTypes(QFileDialog& dialog) {
    QStringList shown;
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < types->count(); ++i) {
            shown.append(types->itemText(i));
        }
    }
    return shown;
}

// Of the six files four match the text filter, whatever the case of their extension: "D.TXT" and
// "e.Txt" do, while "b.log" and "f.txt.log" do not, since the pattern must match up to the end of
// the name.
TEST_F(RealDialog, OpenStartsEmptyThenProposesTheLastFileAndListsTextFilesFirst) {
    folder.write("a.txt", "");
    folder.write("b.log", "");
    folder.write("c.txt", "");
    folder.write("D.TXT", "");
    folder.write("e.Txt", "");
    folder.write("f.txt.log", "");
    // Data and size are passed together, so the conversion does not depend on a terminating null.
    CD.Filter = QString::fromUtf8(ui::TextFileFilter.data(),
                                  static_cast<qsizetype>(ui::TextFileFilter.size()));

    QString firstProposal;
    QStringList firstFilters;
    QStringList shownTypes;
    QString selectedType;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        firstProposal = ProposedName(dialog);
        firstFilters = dialog.nameFilters();
        shownTypes = ShownTypes(dialog);
        selectedType = dialog.selectedNameFilter();
        TypeAndAccept(dialog, path("a.txt"));
    });
    ASSERT_TRUE(CD.ShowOpen());
    EXPECT_TRUE(firstProposal.isEmpty());
    // The patterns to match, in the last parentheses, are what the GTK dialog takes too.
    EXPECT_EQ(firstFilters,
              (QStringList{"Text Files (*.txt) (*.txt *.[tT][xX][tT])", "All Files (*) (*)"}));
    EXPECT_EQ(shownTypes, (QStringList{"Text Files (*.txt)", "All Files (*)"}));
    EXPECT_EQ(selectedType, "Text Files (*.txt)") << "text files are selected";
    EXPECT_EQ(CD.FileName(), path("a.txt"));

    QString folderShown;
    QString proposal;
    QStringList listed;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        folderShown = dialog.directory().absolutePath();
        proposal = ProposedName(dialog);
        listed = Listed(dialog, 4);
        Accept(dialog);
    });
    ASSERT_TRUE(CD.ShowOpen());
    // QDir gives both paths the same form, for example without a trailing slash.
    EXPECT_EQ(folderShown, QDir(path("")).absolutePath());
    EXPECT_EQ(proposal, "a.txt");
    EXPECT_EQ(listed, (QStringList{"D.TXT", "a.txt", "c.txt", "e.Txt"}));
    EXPECT_EQ(CD.FileName(), path("a.txt"));
}

TEST_F(RealDialog, CancelReportsAFailureAndKeepsTheFileName) {
    folder.write("a.txt", "");
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) { TypeAndAccept(dialog, path("a.txt")); });
    ASSERT_TRUE(CD.ShowOpen());
    // Runs once with the open dialog and once with the save dialog; a file has been chosen before,
    // so there is a name to keep.
    for (const bool save : {false, true}) {
        WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        EXPECT_FALSE(save ? CD.ShowSave() : CD.ShowOpen());
        EXPECT_EQ(CD.FileName(), path("a.txt"));
    }
}

TEST_F(RealDialog, SaveProposesTheLastFileAndAddsNoExtension) {
    folder.write("a.txt", "");
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) { TypeAndAccept(dialog, path("a.txt")); });
    ASSERT_TRUE(CD.ShowOpen());

    QString proposal;
    // Starts as the opposite of the expected mode, so a handler that did not run fails the check.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        proposal = ProposedName(dialog);
        mode = dialog.acceptMode();
        // A bare name is resolved against the folder the dialog shows, here that of a.txt.
        TypeAndAccept(dialog, "wrapped");
    });
    ASSERT_TRUE(CD.ShowSave());
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(proposal, "a.txt");
    EXPECT_EQ(CD.FileName(), path("wrapped"));
}

TEST_F(RealDialog, SaveAsksBeforeAnExistingFileIsChosen) {
    folder.write("a.txt", "keep");
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) { TypeAndAccept(dialog, path("a.txt")); });
    ASSERT_TRUE(CD.ShowOpen());

    bool asked = false;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        // The inner handler must be registered before Accept(), which does not return until the
        // question about the existing file is answered. Clicking Yes lets the save dialog close
        // with that file.
        WhenModalShows<QMessageBox>([&asked](QMessageBox& box) {
            asked = true;
            box.button(QMessageBox::Yes)->click();
        });
        Accept(dialog);
    });
    ASSERT_TRUE(CD.ShowSave());
    EXPECT_TRUE(asked);
    EXPECT_EQ(CD.FileName(), path("a.txt"));
}

}  // namespace
}  // namespace foldwright

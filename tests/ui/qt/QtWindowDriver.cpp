// The shared command tests on the Qt window.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/WindowDriver.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "ui/qt/frmMain.h"

namespace foldwright::testing {

namespace {

// Translates the toolkit-neutral driver calls into mouse clicks and text changes on a real
// frmMain, whose file dialogs are replaced by queued answers. A test queues an answer with choose,
// cancel or acceptProposed before the click that opens the dialog.
class QtWindowDriver final : public WindowDriver {
public:
    explicit QtWindowDriver(MessageBoxService& messages) : window_(messages, dialogs_.runner()) {}

    void click(ui::ControlId id) override { QTest::mouseClick(&control(id), Qt::LeftButton); }

    // `id` must stand for a label or a line edit, since anything that is not a label is read as a
    // line edit.
    std::string caption(ui::ControlId id) override {
        if (auto* label = qobject_cast<QLabel*>(&control(id))) {
            return label->text().toStdString();
        }
        return lineEdit(id).text().toStdString();
    }

    void setText(ui::ControlId id, const std::string& text) override {
        lineEdit(id).setText(QString::fromStdString(text));
    }

    void choose(const std::string& path) override { dialogs_.choose(QString::fromStdString(path)); }
    void cancel() override { dialogs_.cancel(); }
    void acceptProposed() override { dialogs_.acceptProposed(); }

    std::vector<DialogShown> dialogsShown() override {
        std::vector<DialogShown> shown;
        for (const ui::FileDialogRequest& request : dialogs_.requests) {
            // Without a proposed name the result stays empty instead of becoming the bare folder.
            // Folder "/tmp" with name "in.txt" gives "/tmp/in.txt".
            const QString proposed = request.proposedName.isEmpty()
                                         ? QString()
                                         : QDir(request.folder).filePath(request.proposedName);
            shown.push_back({request.kind, proposed.toStdString()});
        }
        return shown;
    }

private:
    QWidget& control(ui::ControlId id) {
        const std::string_view name = ui::Control(id).name;
        // The length is passed along because a string_view need not end in a null character.
        auto* found = window_.findChild<QWidget*>(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (found == nullptr) {
            throw std::runtime_error("the window has no control " + std::string(name));
        }
        return *found;
    }

    QLineEdit& lineEdit(ui::ControlId id) { return *qobject_cast<QLineEdit*>(&control(id)); }

    // Declared before window_, because the runner handed to the window points into this object. It
    // is thus built first and destroyed last.
    FakeFileDialog dialogs_;
    ui::frmMain window_;
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MessageBoxService& messages) {
    return std::make_unique<QtWindowDriver>(messages);
}

}  // namespace foldwright::testing

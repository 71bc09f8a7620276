// The shared command tests on the Qt window.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/WindowDriver.h"
#include "tests/ui/qt/FakeFileDialog.h"
#include "ui/qt/frmMain.h"

namespace foldwright::testing {

namespace {

// Maps the toolkit-neutral test operations to Qt events and widget lookups on a real frmMain, with
// its file dialogs replaced by a queue of prepared answers.
class QtWindowDriver final : public WindowDriver {
public:
    explicit QtWindowDriver(MessageBoxService& messages) : window_(messages, dialogs_.runner()) {}

    void click(ui::ControlId id) override { QTest::mouseClick(&control(id), Qt::LeftButton); }

    // The whole path of a path label is what the button beside it gives screen readers.
    std::string caption(ui::ControlId id) override {
        if (id == ui::ControlId::lblSource || id == ui::ControlId::lblSave) {
            return spokenPath(id);
        }
        // The cast gives null for a control that is not a label, which is then read as a line
        // edit.
        if (auto* label = qobject_cast<QLabel*>(&control(id))) {
            return label->text().toStdString();
        }
        return lineEdit(id).text().toStdString();
    }

    std::string shown(ui::ControlId label) override {
        return qobject_cast<QLabel*>(&control(label))->text().toStdString();
    }

    std::string toolTip(ui::ControlId label) override {
        return control(label).toolTip().toStdString();
    }

    std::string spokenPath(ui::ControlId label) override {
        // The table pairs a label with its button; the path is read from the button, and an id
        // that is no path label ends in the exception.
        for (const ui::PathChoice& choice : ui::PathChoices) {
            if (choice.label == label) {
                return control(choice.button).accessibleDescription().toStdString();
            }
        }
        throw std::runtime_error("not a path label");
    }

    bool handOver(const std::string& path) override {
        return window_.TakeSource(QString::fromStdString(path));
    }

    bool acceptsDrops() override { return window_.acceptDrops(); }

    // As the desktop delivers a drop: the drag enters, and the drop follows where it was
    // accepted.
    void drop(const std::vector<std::string>& paths) override {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data.setUrls(urls);
        const QPointF centre(window_.width() / 2.0, window_.height() / 2.0);
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent() delivers before it returns, so the mime data can live on the stack.
        QApplication::sendEvent(&window_, &enter);
        // Qt sends no drop after a refused drag, so neither does this.
        if (!enter.isAccepted()) {
            return;
        }
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window_, &dropped);
    }

    void setText(ui::ControlId id, const std::string& text) override {
        lineEdit(id).setText(QString::fromStdString(text));
    }

    void choose(const std::string& path) override { dialogs_.choose(QString::fromStdString(path)); }
    void cancel() override { dialogs_.cancel(); }
    void acceptProposed() override { dialogs_.acceptProposed(); }
    void dropWhileOpen(const std::vector<std::string>& paths) override {
        // The paths are copied into the callback because it runs later, when a click opens the
        // dialog.
        dialogs_.cancelAfter([this, paths] { drop(paths); });
    }

    std::vector<DialogShown> dialogsShown() override {
        std::vector<DialogShown> shown;
        for (const ui::FileDialogRequest& request : dialogs_.requests) {
            // An empty name stays an empty string; joining it would give the folder. With "/tmp/x"
            // and "a.txt" the result is "/tmp/x/a.txt".
            const QString proposed = request.proposedName.isEmpty()
                                         ? QString()
                                         : QDir(request.folder).filePath(request.proposedName);
            shown.push_back({request.kind, proposed.toStdString()});
        }
        return shown;
    }

private:
    // Finds a control by the object name that the design table gives for its id, and throws if the
    // window has none.
    QWidget& control(ui::ControlId id) {
        const std::string_view name = ui::Control(id).name;
        auto* found = window_.findChild<QWidget*>(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (found == nullptr) {
            throw std::runtime_error("the window has no control " + std::string(name));
        }
        return *found;
    }

    // The cast is dereferenced unchecked, so the id must belong to a line edit.
    QLineEdit& lineEdit(ui::ControlId id) { return *qobject_cast<QLineEdit*>(&control(id)); }

    // Must stay before window_: the runner passed to the window points to this object, which
    // therefore has to be constructed first and destroyed last.
    FakeFileDialog dialogs_;
    ui::frmMain window_;
};

}  // namespace

// The caller owns the driver and must keep messages alive as long as it, since the window goes on
// using that object.
std::unique_ptr<WindowDriver> MakeWindowDriver(MessageBoxService& messages) {
    return std::make_unique<QtWindowDriver>(messages);
}

}  // namespace foldwright::testing

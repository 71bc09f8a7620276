#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/MessageBoxService.h"
#include "ui/Design.h"
#include "ui/FileDialogKind.h"

namespace foldwright::testing {

// Works a real window of the toolkit under test as the user does, so that one set of command
// tests holds every toolkit's window to the same behaviour. Texts and paths are UTF-8.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // Clicks the button `id`, and returns once its command has run to its end.
    virtual void click(ui::ControlId id) = 0;
    // The caption of a label, the whole path however it is drawn, or the text of the text box.
    virtual std::string caption(ui::ControlId id) = 0;
    // The text that a label draws, which may be its path elided.
    virtual std::string shown(ui::ControlId label) = 0;
    // The tooltip of a label; empty for none.
    virtual std::string toolTip(ui::ControlId label) = 0;
    // What a screen reader reads as the path of a path label.
    virtual std::string spokenPath(ui::ControlId label) = 0;

    // The program hands the window a file named on its command line, made absolute; false
    // when the window did not take it.
    virtual bool handOver(const std::string& path) = 0;
    // Whether the window takes drops, and a drop of these files, folders or URLs on it as the
    // desktop delivers it.
    virtual bool acceptsDrops() = 0;
    virtual void drop(const std::vector<std::string>& paths) = 0;
    // Sets the text of the text box `id`.
    virtual void setText(ui::ControlId id, const std::string& text) = 0;

    // How the next file dialog closes, one answer per dialog in order: the user picks `path`,
    // cancels, or clicks OK on the file that the dialog proposed.
    virtual void choose(const std::string& path) = 0;
    virtual void cancel() = 0;
    virtual void acceptProposed() = 0;
    // The next dialog, while it stands open, gets a drop of `paths`; then it is cancelled.
    virtual void dropWhileOpen(const std::vector<std::string>& paths) = 0;

    // What each file dialog shown so far was asked for: the open or the save dialog, and the
    // full path of the file it proposed, empty for none.
    struct DialogShown {
        ui::FileDialogKind kind;
        std::string proposed;
        bool operator==(const DialogShown&) const = default;
    };
    virtual std::vector<DialogShown> dialogsShown() = 0;
};

inline void PrintTo(const WindowDriver::DialogShown& shown, std::ostream* os) {
    *os << (shown.kind == ui::FileDialogKind::Open ? "open" : "save") << " proposing \""
        << shown.proposed << "\"";
}

// A fresh window of the toolkit under test, on `messages` and on fake file dialogs that no
// user has to close. Each toolkit's tests define it.
std::unique_ptr<WindowDriver> MakeWindowDriver(MessageBoxService& messages);

}  // namespace foldwright::testing

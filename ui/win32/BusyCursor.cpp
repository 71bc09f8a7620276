#include "ui/win32/BusyCursor.h"

namespace foldwright::ui {

namespace {

HCURSOR WaitCursor() {
    return LoadCursorW(nullptr, IDC_WAIT);
}

}  // namespace

BusyCursor::BusyCursor(MessageBoxService& messages)
    : messages_(messages), previous_(SetCursor(WaitCursor())) {}

BusyCursor::~BusyCursor() {
    SetCursor(previous_);
}

int BusyCursor::ShowMessage(const std::string& text, int style) {
    SetCursor(previous_);
    // Put back even when the box throws, so that the work after it shows as busy again.
    struct BackToBusy {
        ~BackToBusy() { SetCursor(WaitCursor()); }
    } backToBusy;
    return messages_.ShowMessage(text, style);
}

}  // namespace foldwright::ui

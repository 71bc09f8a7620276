#include "ui/qt/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace foldwright::ui {

BusyCursor::BusyCursor(MessageBoxService& messages) : messages_(messages) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

int BusyCursor::ShowMessage(const std::string& text, int style) {
    QGuiApplication::restoreOverrideCursor();
    // Put back even when the box throws, so that the destructor's restore stays matched.
    struct BackToBusy {
        ~BackToBusy() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    } backToBusy;
    return messages_.ShowMessage(text, style);
}

}  // namespace foldwright::ui

#pragma once

#include <string>

#include "conversion/MessageBoxService.h"

class QWidget;

namespace foldwright::ui {

// The program's message boxes on QMessageBox: caption "Foldwright", information icon, modal to
// the whole program and standing over `owner`. The report style answers OkAnswer; the question
// style answers YesAnswer only for its Yes button, and NoAnswer however else it is closed (No,
// Escape, the close button), so nothing goes ahead without a Yes. Any other style is a programming
// error and throws std::invalid_argument before anything is shown.
class QtMessageBoxService final : public MessageBoxService {
public:
    explicit QtMessageBoxService(QWidget* owner) : owner_(owner) {}

    int ShowMessage(const std::string& text, int style) override;

private:
    QWidget* owner_;
};

}  // namespace foldwright::ui

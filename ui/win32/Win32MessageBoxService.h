#pragma once

#include <windows.h>

#include <string>

#include "conversion/MessageBoxService.h"

namespace foldwright::ui {

// The program's message boxes on MessageBoxW: the text and the style word passed through
// unchanged, the caption "Foldwright", owned by `owner` and modal to the whole program. The
// answer is the platform's; a box that could not be shown answers NoAnswer, so that nothing goes
// ahead without a Yes.
class Win32MessageBoxService final : public MessageBoxService {
public:
    explicit Win32MessageBoxService(HWND owner = nullptr) : owner_(owner) {}

    void setOwner(HWND owner) { owner_ = owner; }
    int ShowMessage(const std::string& text, int style) override;

private:
    HWND owner_;
};

}  // namespace foldwright::ui

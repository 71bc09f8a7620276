#pragma once

#include <string>

#include "conversion/MessageBoxService.h"

namespace foldwright::ui {

// Shows the busy cursor over the whole program for as long as it lives, as a command that
// handles no events while it works does to say that it is working. Every message box that it
// passes on to `messages` is shown with the ordinary cursor, so that the user can answer it, and
// the busy cursor returns once the box is closed, as the command may go on working.
class BusyCursor final : public MessageBoxService {
public:
    explicit BusyCursor(MessageBoxService& messages);
    ~BusyCursor() override;
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    int ShowMessage(const std::string& text, int style) override;

private:
    MessageBoxService& messages_;
};

}  // namespace foldwright::ui

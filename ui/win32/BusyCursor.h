#pragma once

#include <string>

#include <windows.h>

#include "conversion/MessageBoxService.h"

namespace foldwright::ui {

// Shows the busy cursor for as long as it lives, as a command that handles no events while it
// works does to say that it is working; the cursor stays until something sets another, and
// nothing does while no message is handled. Every message box that it passes on to `messages`
// shows the ordinary cursor (the box's own loop sets it), and the busy cursor returns once the
// box is closed, as the command may go on working. At the end the cursor is what it was.
class BusyCursor final : public MessageBoxService {
public:
    explicit BusyCursor(MessageBoxService& messages);
    ~BusyCursor() override;
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    int ShowMessage(const std::string& text, int style) override;

private:
    MessageBoxService& messages_;
    HCURSOR previous_;
};

}  // namespace foldwright::ui

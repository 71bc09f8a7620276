/*
 * Builds the window, shows it and pumps messages until WM_QUIT arrives.
 */
#include "ui/win32/Program.h"

#include <commctrl.h>

#include "ui/win32/frmMain.h"

namespace foldwright::ui {

int RunProgram(HINSTANCE instance) {
    // Loads common controls 6, which the manifest asks for, before the first control exists.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    frmMain window(instance);
    // WM_DESTROY posts WM_QUIT only with this set; without it the loop would go on waiting after
    // the window closed.
    window.endProgramOnClose();
    window.frmMain_Load();
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    UpdateWindow(window.handle());
    SetFocus(window.control(ControlId::cmdSource));

    MSG message{};
    // Zero means WM_QUIT and -1 an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.TranslateDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace foldwright::ui

#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/RecordingMessageBoxService.h"
#include "tests/ui/win32/FakeFileDialog.h"
#include "ui/Design.h"
#include "ui/win32/frmMain.h"

namespace foldwright::testing {

// A fresh window on recorded message boxes and fake file dialogs, in the test's own process.
class WindowFixture : public ::testing::Test {
protected:
    HWND control(const char* name) const {
        for (const ui::ControlDesign& design : ui::Controls) {
            if (design.name == name) {
                return window.control(ui::IdOf(design));
            }
        }
        throw std::runtime_error(std::string("the design has no control ") + name);
    }

    // Centres and shows the window as the program does, with the focus on its first button.
    void show() {
        window.frmMain_Load();
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        UpdateWindow(window.handle());
        SetForegroundWindow(window.handle());
        SetFocus(control("cmdSource"));
    }

    // A key pressed and released on the focused control, through the dialog manager as the
    // program's message loop hands it over.
    void press(UINT key) {
        for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_KEYUP}}) {
            // A release carries the previous-state and transition bits.
            const LPARAM flags = message == WM_KEYUP ? LPARAM{3} << 30 | 1 : 1;
            MSG msg{GetFocus(), message, key, flags, 0, {}};
            if (!window.TranslateDialogMessage(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        DispatchPending();
    }

    // A character typed into the focused control.
    void type(wchar_t character) {
        MSG msg{GetFocus(), WM_CHAR, character, 1, 0, {}};
        if (!window.TranslateDialogMessage(msg)) {
            DispatchMessageW(&msg);
        }
    }

    static void DispatchPending() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    RecordingMessageBoxService messages{YesAnswer};
    FakeFileDialog dialogs;
    ui::frmMain window{GetModuleHandleW(nullptr), messages, dialogs.runner()};
};

}  // namespace foldwright::testing

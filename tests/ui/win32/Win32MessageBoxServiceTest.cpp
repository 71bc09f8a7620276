/*
 * Opens real message boxes and answers them from inside. A timer is set before ShowMessage blocks;
 * its callback runs in the box's own loop, notes what the box shows through `seen`, and posts the
 * button press that lets ShowMessage return. The tests then compare the notes and the answer.
 */
#include "ui/win32/Win32MessageBoxService.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/files/windows/WideText.h"
#include "ui/win32/frmMain.h"

namespace foldwright {
namespace {

// What the message box showed, and the button that the test pressed in it.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool hasNo = false;
    int press = IDOK;
};

// A timer callback has no parameter for the test's data, so the fixture leaves its box here for
// the length of one test.
thread_local SeenBox* seen = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the message box's own loop: reads the box once it stands, then presses the
// chosen button in it.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&box));
    // The box may not stand yet; the timer keeps running and tries again 20 ms later.
    if (box == nullptr || seen == nullptr) {
        return;
    }
    // Stopped before anything else, so that one box gets one answer.
    KillTimer(nullptr, timer);
    seen->caption = ui::WindowText(box);
    seen->text = ui::WindowText(GetDlgItem(box, 0xFFFF));
    seen->owner = GetWindow(box, GW_OWNER);
    // 7 is IDNO, so this tells a yes/no question from a box with only OK.
    seen->hasNo = GetDlgItem(box, 7) != nullptr;
    // Posted, so the callback is finished before the box handles the press and closes.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(seen->press, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, seen->press)));
}

class RealMessageBox : public ::testing::Test {
protected:
    void SetUp() override { seen = &box; }
    void TearDown() override { seen = nullptr; }

    int show(ui::Win32MessageBoxService& service, const std::string& text, int style) {
        // The timer has no window, so whichever loop runs on this thread dispatches it, here the
        // message box's.
        SetTimer(nullptr, 0, 20, AnswerBox);
        return service.ShowMessage(text, style);
    }

    SeenBox box;
};

TEST_F(RealMessageBox, ShowsTheTextUnderTheApplicationTitleOwnedByTheWindow) {
    ui::frmMain window(GetModuleHandleW(nullptr));
    ui::Win32MessageBoxService service(window.handle());
    box.press = 1;
    EXPECT_EQ(show(service, "Conversion complete.\n\nÜber 漢字", ReportStyle), OkAnswer);
    EXPECT_EQ(box.caption, L"Foldwright");
    EXPECT_EQ(box.text, L"Conversion complete.\n\nÜber 漢字");
    EXPECT_EQ(box.owner, window.handle());
    EXPECT_FALSE(box.hasNo);
}

TEST_F(RealMessageBox, TheQuestionAnswersWithThePressedButton) {
    ui::Win32MessageBoxService service;
    for (const int answer : {YesAnswer, NoAnswer}) {
        box.press = answer;
        EXPECT_EQ(show(service, "Go on?", QuestionStyle), answer);
        EXPECT_TRUE(box.hasNo);
        EXPECT_EQ(box.caption, L"Foldwright");
    }
}

}  // namespace
}  // namespace foldwright

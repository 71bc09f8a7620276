/*
 * Drives the native window with keys and window messages, then checks the outcome: which control
 * has the focus, which dialogs were requested, which messages were shown and whether the window
 * still exists. The fixture supplies the window and the records `dialogs.requests` and
 * `messages.shown`, which the tests read after sending input. Each test calls show() before it
 * sends anything, and controls go by their names in the design table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/ApplicationText.h"
#include "ui/Design.h"

namespace foldwright {
namespace {

using testing::WindowFixture;

// Maps the focused handle back to a design name by comparing it with the handle of each row in
// `Controls`; a handle that matches none gives the placeholder.
std::string FocusName(const ui::frmMain& window) {
    HWND focus = GetFocus();
    for (const ui::ControlDesign& design : ui::Controls) {
        if (window.control(ui::IdOf(design)) == focus) {
            return std::string(design.name);
        }
    }
    return "(not a control)";
}

// Five presses cover the four other stops and the wrap: from cmdSource past the three labels to
// cmdAbout, then back to cmdSource.
TEST_F(WindowFixture, TabMovesTheFocusThroughTheButtonsAndTheLineWidthOnly) {
    show();
    ASSERT_EQ(FocusName(window), "cmdSource");
    std::vector<std::string> visited;
    for (int step = 0; step < 5; ++step) {
        press(VK_TAB);
        visited.push_back(FocusName(window));
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"cmdSave", "cmdConvert", "txtLW", "cmdAbout",
                                                 "cmdSource"}));
}

// What pressing a button shows: a file dialog for the two file commands, a message for the
// others (the conversion refuses, since no file is chosen).
struct Pressed {
    std::size_t dialogs;
    std::vector<std::string> messages;
    bool operator==(const Pressed&) const = default;
};

class ButtonKeyCases : public WindowFixture,
                       public ::testing::WithParamInterface<std::tuple<const char*, UINT>> {
protected:
    // Reduces the fixture's records to one value, so that a single comparison also catches an
    // extra dialog or message.
    Pressed pressed() {
        Pressed result{dialogs.requests.size(), {}};
        for (const auto& shown : messages.shown) {
            result.messages.push_back(shown.text);
        }
        return result;
    }
};

TEST_P(ButtonKeyCases, PressTheFocusedButtonAndNoOther) {
    const auto [name, key] = GetParam();
    show();
    dialogs.cancel();
    SetFocus(control(name));
    press(key);
    const std::string button = name;
    Pressed expected{0, {}};
    if (button == "cmdSource" || button == "cmdSave") {
        expected.dialogs = 1;
    } else if (button == "cmdConvert") {
        expected.messages = {"You must set \"source\" and \"Save\" files."};
    } else {
        expected.messages = {ui::AboutMessage()};
    }
    EXPECT_EQ(pressed(), expected);
    if (expected.dialogs == 1) {
        EXPECT_EQ(dialogs.requests.front().kind,
                  button == "cmdSource" ? ui::FileDialogKind::Open : ui::FileDialogKind::Save);
    }
    // No button but the focused one is ever the default.
    for (const char* other : {"cmdSource", "cmdSave", "cmdConvert", "cmdAbout"}) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control(other), GWL_STYLE));
        // A button's type is a number in the low style bits, not a flag, so the mask has to
        // isolate it before the comparison.
        EXPECT_TRUE((style & BS_TYPEMASK) != BS_DEFPUSHBUTTON || control(other) == GetFocus())
            << other;
    }
}

// Four names times two keys make eight cases, with names such as cmdSave_by_space.
INSTANTIATE_TEST_SUITE_P(EnterAndSpace, ButtonKeyCases,
                         ::testing::Combine(::testing::Values("cmdSource", "cmdSave", "cmdConvert",
                                                              "cmdAbout"),
                                            ::testing::Values(UINT{VK_RETURN}, UINT{VK_SPACE})),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param)) +
                                    (std::get<1>(instance.param) == VK_SPACE ? "_by_space"
                                                                             : "_by_return");
                         });

TEST_F(WindowFixture, EnterAndEscapeMeanNothingOutsideAButtonAndEscapeNothingAnywhere) {
    show();
    SetFocus(control("txtLW"));
    for (const UINT key : {UINT{VK_RETURN}, UINT{VK_ESCAPE}}) {
        press(key);
    }
    for (const char* name : {"cmdSource", "cmdSave", "cmdConvert", "cmdAbout"}) {
        SetFocus(control(name));
        press(VK_ESCAPE);
    }
    // The dialog manager's IDOK and IDCANCEL, which Enter and Escape turn into, do nothing.
    SendMessageW(window.handle(), WM_COMMAND, IDOK, 0);
    SendMessageW(window.handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(IsWindow(window.handle()) && IsWindowVisible(window.handle()));
    EXPECT_EQ(ui::WindowText(control("txtLW")), L"70");
}

TEST_F(WindowFixture, HasNoAccessKeys) {
    show();
    for (const wchar_t key : {L's', L'S', L'c', L'a', L'l'}) {
        // Bit 29 of lParam says that Alt is held, as it is when a user types an access key.
        MSG msg{GetFocus(), WM_SYSCHAR, key, 1 << 29, 0, {}};
        window.TranslateDialogMessage(msg);
        // The dialog manager also takes a plain letter as an access key while a button has the
        // focus, so each letter is tried without Alt too.
        MSG plain{GetFocus(), WM_CHAR, key, 1, 0, {}};
        window.TranslateDialogMessage(plain);
    }
    // Whatever the keys left in the queue has to be handled before the records can show that
    // nothing happened.
    DispatchPending();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(WindowFixture, ClosingEndsTheWindowWithoutAQuestion) {
    show();
    // SendMessageW returns only once the window has handled the command, so the handle can be
    // checked at once.
    SendMessageW(window.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window.handle()));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace foldwright

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/Design.h"
#include "ui/PathRoom.h"
#include "ui/win32/ScreenDensity.h"

namespace foldwright {
namespace {

using testing::TemporaryFolder;
using testing::WindowFixture;

// 75 characters in words: one cut at 70.
const std::string LongLine =
    "The quick brown fox jumps over the lazy dog and keeps running far away now";

// What the commands ask of the common dialogs and the cursor; the commands themselves are tested
// on every toolkit's window alike.
class CommandsOnWin32 : public WindowFixture {
protected:
    void click(const char* button) {
        SendMessageW(control(button), BM_CLICK, 0, 0);
        DispatchPending();
    }
    std::wstring path(const std::string& name) { return WideFromUtf8(folder.file(name)); }

    // Chooses a source with a long line and a destination in `other`, a window on its own
    // message boxes, and sets a width of 5, which asks first.
    void prepareNarrowConversion(ui::frmMain& other) {
        dialogs.choose(WideFromUtf8(folder.write("in.txt", LongLine)));
        dialogs.choose(path("out.txt"));
        SendMessageW(other.control(ui::ControlId::cmdSource), BM_CLICK, 0, 0);
        SendMessageW(other.control(ui::ControlId::cmdSave), BM_CLICK, 0, 0);
        SetWindowTextW(other.control(ui::ControlId::txtLW), L"5");
    }

    TemporaryFolder folder;
};

TEST_F(CommandsOnWin32, BothDialogsStandOverTheWindow) {
    dialogs.choose(path("in.txt"));
    dialogs.choose(path("out.txt"));
    click("cmdSource");
    click("cmdSave");
    EXPECT_EQ(dialogs.owners, (std::vector<HWND>{window.handle(), window.handle()}));
}

TEST_F(CommandsOnWin32, BothDialogsListTextFilesThenAllFiles) {
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    ASSERT_EQ(dialogs.requests.size(), 2U);
    const std::wstring filter(L"Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0", 46);
    for (const auto& request : dialogs.requests) {
        EXPECT_EQ(request.filter, filter);
    }
}

// Whether anything but the white background is drawn in the window's columns [from, to) of the
// rows of `label`.
bool DrawnBetween(HWND window, HWND label, LONG from, LONG to) {
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    HDC context = GetDC(window);
    bool drawn = false;
    for (LONG row = place.top; row < place.bottom; ++row) {
        for (LONG column = from; column < to; ++column) {
            drawn = drawn || GetPixel(context, column, row) != RGB(255, 255, 255);
        }
    }
    ReleaseDC(window, context);
    return drawn;
}

// The elided path is what is drawn: up to the label's room and not past it, where the whole
// path would run on to the window's edge.
TEST_F(CommandsOnWin32, ALongPathIsDrawnElidedWithinItsRoom) {
    show();
    HWND label = control("lblSource");
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&place), 2);
    RECT client{};
    GetClientRect(window.handle(), &client);
    const LONG roomEnd = place.left + ui::TwipsToPixels(ui::PathRoom(ui::ControlId::lblSource),
                                                        ui::CurrentScreenDensity().pixelsPerInchX);
    dialogs.choose(path(std::string(40, 'a') + "\\" + std::string(60, 'b') + "\\name.txt"));
    click("cmdSource");
    EXPECT_TRUE(DrawnBetween(window.handle(), label, place.left, roomEnd));
    EXPECT_FALSE(DrawnBetween(window.handle(), label, roomEnd, client.right));
}

// Records the cursor that each message box is shown with.
class CursorWatch final : public MessageBoxService {
public:
    int ShowMessage(const std::string&, int style) override {
        cursors.push_back(GetCursor());
        return style == QuestionStyle ? YesAnswer : OkAnswer;
    }
    std::vector<HCURSOR> cursors;
};

TEST_F(CommandsOnWin32, ConvertShowsTheBusyCursorButNotOverItsMessages) {
    CursorWatch watch;
    ui::frmMain watched(GetModuleHandleW(nullptr), watch, dialogs.runner());
    prepareNarrowConversion(watched);
    HCURSOR arrow = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(watched.control(ui::ControlId::cmdConvert), BM_CLICK, 0, 0);
    ASSERT_EQ(watch.cursors.size(), 2U) << "the question, then the completion";
    for (HCURSOR shown : watch.cursors) {
        EXPECT_EQ(shown, LoadCursorW(nullptr, IDC_ARROW));
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "not busy once the click is over";
    SetCursor(arrow);
}

}  // namespace
}  // namespace foldwright

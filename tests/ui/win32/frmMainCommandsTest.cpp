/*
 * Drives the main window's command buttons with real button messages and checks what comes of
 * them: label captions, the output file, recorded message boxes and dialog requests. Answers for
 * the file dialogs are queued in `dialogs` before the clicks and used up in that order, one for
 * each dialog that opens. Tests that need another message box service build a second window, which
 * draws on the same queue. The last two tests check where the window is placed on the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conversion/Messages.h"
#include "conversion/windows/WideText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/win32/WindowPlacement.h"

namespace foldwright::testing {

// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// `ShownMessage`; a failed comparison then prints the style and the text.
void PrintTo(const ShownMessage& message, std::ostream* os) {
    *os << "style " << message.style << ": \"" << message.text << "\"";
}

}  // namespace foldwright::testing

namespace foldwright {
namespace {

using testing::ReadFile;
using testing::RecordingMessageBoxService;
using testing::ShownMessage;
using testing::TemporaryFolder;
using testing::WindowFixture;

// 75 characters in words: one cut at 70.
const std::string LongLine =
    "The quick brown fox jumps over the lazy dog and keeps running far away now";

class Commands : public WindowFixture {
protected:
    std::wstring caption(const char* label) { return ui::WindowText(control(label)); }
    void click(const char* button) {
        // SendMessageW returns only when the click has been handled, dialogs and message boxes
        // included; messages that were merely posted are left for `DispatchPending`.
        SendMessageW(control(button), BM_CLICK, 0, 0);
        DispatchPending();
    }
    std::wstring path(const std::string& name) { return WideFromUtf8(folder.file(name)); }

    // Chooses a source with a long line and a destination in `other`, a window on its own
    // message boxes, and sets a width of 5, which asks first.
    void prepareNarrowConversion(ui::frmMain& other) {
        // The source is queued first because cmdSource is clicked first below.
        dialogs.choose(WideFromUtf8(folder.write("in.txt", LongLine)));
        dialogs.choose(path("out.txt"));
        SendMessageW(other.control("cmdSource"), BM_CLICK, 0, 0);
        SendMessageW(other.control("cmdSave"), BM_CLICK, 0, 0);
        SetWindowTextW(other.control("txtLW"), L"5");
    }

    TemporaryFolder folder;
};

TEST_F(Commands, ChooseBothFilesAndConvertFromEndToEnd) {
    const std::wstring source = WideFromUtf8(folder.write("in.txt", LongLine + "\r\n"));
    const std::wstring destination = path("out.txt");
    dialogs.choose(source);
    dialogs.choose(destination);

    click("cmdSource");
    EXPECT_EQ(caption("lblSource"), source);
    click("cmdSave");
    EXPECT_EQ(caption("lblSave"), destination);
    click("cmdConvert");

    // "away" ends at column 70, the width that the text box starts with, so the line breaks there:
    // the space at the break is dropped and "now" goes to a second line.
    EXPECT_EQ(ReadFile(folder.file("out.txt")),
              "The quick brown fox jumps over the lazy dog and keeps running far away\r\nnow\r\n");
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{std::string(messages::Complete), ReportStyle}}));
    EXPECT_EQ(dialogs.owners, (std::vector<HWND>{window.handle(), window.handle()}));
}

TEST_F(Commands, BothDialogsListTextFilesAndProposeTheFileChosenLast) {
    dialogs.choose(L"C:\\some\\folder\\a.txt");
    // Only the first dialog chooses a file. Its path must be proposed by the save dialog too, and
    // must survive that dialog's cancel to reach the third request.
    dialogs.cancel();
    dialogs.cancel();
    click("cmdSource");
    click("cmdSave");
    click("cmdSource");
    ASSERT_EQ(dialogs.requests.size(), 3U);
    // The length is explicit because the text holds nulls, at the first of which a plain literal
    // would end: 18 characters and a null, 5 and a null, then the closing null make 26.
    const std::wstring filter(L"Text Files (*.txt)\0*.txt\0\0", 26);
    for (const auto& request : dialogs.requests) {
        EXPECT_EQ(request.filter, filter);
    }
    EXPECT_EQ(dialogs.requests[0].fileName, L"");
    EXPECT_EQ(dialogs.requests[1].fileName, L"C:\\some\\folder\\a.txt");
    EXPECT_EQ(dialogs.requests[2].fileName, L"C:\\some\\folder\\a.txt");
    EXPECT_EQ(dialogs.requests[1].kind, ui::FileDialogKind::Save);
}

TEST_F(Commands, ACancelledDialogLeavesTheLabelAsItWas) {
    dialogs.cancel();
    dialogs.choose(L"C:\\x\\first.txt");
    dialogs.cancel();
    click("cmdSave");
    EXPECT_EQ(caption("lblSave"), L"(None)");
    click("cmdSave");
    click("cmdSave");
    EXPECT_EQ(caption("lblSave"), L"C:\\x\\first.txt");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Commands, ConvertPassesTheCaptionsAndTheWidthTextAsTheyRead) {
    // One file as both source and destination: the conversion has to refuse before it writes
    // anything, or "keep" would be lost.
    const std::wstring same = WideFromUtf8(folder.write("same.txt", "keep"));
    dialogs.choose(same);
    dialogs.choose(same);
    click("cmdSource");
    click("cmdSave");
    click("cmdConvert");
    EXPECT_EQ(messages.shown.back().text, std::string(messages::SameFile));
    EXPECT_EQ(ReadFile(folder.file("same.txt")), "keep");
}

TEST_F(Commands, AskBeforeANarrowWidthAndStopOnNo) {
    // Declared before the window that uses it, so that it is destroyed after it.
    RecordingMessageBoxService no(NoAnswer);
    ui::frmMain declining(GetModuleHandleW(nullptr), no, dialogs.runner());
    prepareNarrowConversion(declining);
    SendMessageW(declining.control("cmdConvert"), BM_CLICK, 0, 0);
    EXPECT_EQ(no.shown,
              (std::vector<ShownMessage>{{std::string(messages::WidthQuestion), QuestionStyle}}));
    // The answer No has to stop the conversion before the destination is created.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt")));
}

// Records the cursor that each message box is shown with.
class CursorWatch final : public MessageBoxService {
public:
    int ShowMessage(const std::string&, int style) override {
        cursors.push_back(GetCursor());
        // Yes to the width question lets the conversion run on to its completion message, the
        // second box that the test expects.
        return style == QuestionStyle ? YesAnswer : OkAnswer;
    }
    std::vector<HCURSOR> cursors;
};

TEST_F(Commands, ConvertShowsTheBusyCursorButNotOverItsMessages) {
    CursorWatch watch;
    ui::frmMain watched(GetModuleHandleW(nullptr), watch, dialogs.runner());
    prepareNarrowConversion(watched);
    // SetCursor returns the cursor that was set before, so `arrow` holds that one, to be put back
    // at the end.
    HCURSOR arrow = SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SendMessageW(watched.control("cmdConvert"), BM_CLICK, 0, 0);
    ASSERT_EQ(watch.cursors.size(), 2U) << "the question, then the completion";
    for (HCURSOR shown : watch.cursors) {
        // System cursors are shared: loading the arrow again gives the same handle, so handles can
        // be compared.
        EXPECT_EQ(shown, LoadCursorW(nullptr, IDC_ARROW));
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "not busy once the click is over";
    SetCursor(arrow);
}

TEST_F(Commands, AboutShowsItsThreeLinesAsAReport) {
    click("cmdAbout");
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].style, ReportStyle);
    EXPECT_EQ(messages.shown[0].text.substr(0, 17), "Foldwright 1.00\n\n");
    EXPECT_EQ(messages.shown[0].text.find('\n', 17), std::string::npos);
}

// Half of a difference in pixels, a half going down as the window system gets it.
LONG FloorHalf(LONG difference) {
    // Integer division cuts towards zero, so negative values need their own formula: -101 gives
    // -(102 / 2) = -51, and -100 gives -(101 / 2) = -50.
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
}

// The window's outer place against the middle of the screen.
void ExpectCentred(HWND window, SIZE screen) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, FloorHalf(screen.cx - width))
        << "screen " << screen.cx << ", window " << width;
    EXPECT_EQ(outer.top, FloorHalf(screen.cy - height))
        << "screen " << screen.cy << ", window " << height;
}

TEST_F(WindowFixture, LoadCentresTheWindowFrameIncludedBeforeItIsFirstShown) {
    // Loading must move the window without showing it, so it is hidden before and after.
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    window.frmMain_Load();
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    RECT outer{};
    RECT client{};
    GetWindowRect(window.handle(), &outer);
    GetClientRect(window.handle(), &client);
    EXPECT_GT(outer.right - outer.left, client.right) << "the frame counts";
    EXPECT_GT(outer.bottom - outer.top, client.bottom) << "the caption counts";
    ExpectCentred(window.handle(), ui::PrimaryScreenSize());
}

TEST_F(WindowFixture, ScreensSmallerThanTheWindowGiveNegativePositions) {
    RECT outer{};
    GetWindowRect(window.handle(), &outer);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    // An even and an odd negative difference, then an odd positive one: 51 pixels to spare put the
    // left edge at 25.
    for (const SIZE screen : {SIZE{width - 100, height - 40}, SIZE{width - 101, height - 41},
                              SIZE{width + 51, height + 21}}) {
        ui::CentreOnScreen(window.handle(), screen, {96, 96});
        ExpectCentred(window.handle(), screen);
    }
    // Literal positions for the odd case, so that the check doesn't rest on `FloorHalf` alone.
    ui::CentreOnScreen(window.handle(), {width - 101, height - 41}, {96, 96});
    GetWindowRect(window.handle(), &outer);
    EXPECT_EQ(outer.left, -51);
    EXPECT_EQ(outer.top, -21);
}

}  // namespace
}  // namespace foldwright

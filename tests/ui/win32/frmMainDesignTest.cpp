/*
 * Holds the live main window against its design: places, captions, fonts, styles, icons, painting
 * and position on the screen. Expected sizes start as twips and go through the local Pixels, not
 * the program's own conversion, so an error there cannot hide itself; the actual values come from
 * Win32 calls on the window's handles. WindowFixture makes a new, still hidden window for each
 * test, so the tests that read pixels or type characters call show first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/ui/DesignedControls.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/win32/ScreenDensity.h"
#include "ui/win32/WindowPlacement.h"

namespace foldwright {
namespace {

using testing::DesignedControl;
using testing::DesignedKind;
using testing::WindowFixture;

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A control's rectangle in the client coordinates of its window.
RECT PlaceInWindow(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // A null source window means screen coordinates. The RECT is passed as two points, its top
    // left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// GetObjectW gives the font as it was asked for, not the face the system put in its place, so
// Arial is reported even where another font draws the text. If the control has no font set, the
// structure stays zeroed.
LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

const wchar_t* ClassFor(DesignedKind kind) {
    switch (kind) {
        case DesignedKind::CommandButton:
            return L"Button";
        case DesignedKind::Label:
            return L"Static";
        case DesignedKind::TextBox:
            return L"Edit";
    }
    // Reached only by a value outside the enumeration; the empty name then matches no window
    // class.
    return L"";
}

// Twips at `pixelsPerInch` as the nearest pixel, a half going down.
int Pixels(int twips, int pixelsPerInch) {
    // An inch is 1440 twips. Adding 719, one less than half, sends an exact half down: at 120 dpi
    // 6 twips are half a pixel and give 1439 / 1440 = 0, while 7 twips give 1559 / 1440 = 1. Meant
    // for values that are not negative.
    return (twips * pixelsPerInch + 719) / 1440;
}

// The width of `text` on one line in the font that `control` draws with.
int CaptionWidth(HWND control) {
    const std::wstring text = ui::WindowText(control);
    HDC context = GetDC(control);
    // A fresh device context has the system font selected, so the text would be measured in the
    // wrong font without this. The previous font is put back before the context is released.
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size.cx;
}

TEST_F(WindowFixture, EveryControlStandsWhereTheDesignPutsItWithItsCaptionAndTheDesignFont) {
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    const auto x = [&](int twips) { return Pixels(twips, density.pixelsPerInchX); };
    const auto y = [&](int twips) { return Pixels(twips, density.pixelsPerInchY); };
    // Null to begin with, so the first control must have no sibling before it. Each later one must
    // directly follow its predecessor, which also catches an extra control in between.
    HWND previous = nullptr;
    for (const DesignedControl& design : testing::DesignedControls) {
        SCOPED_TRACE(design.name);
        HWND control = this->control(design.name);
        EXPECT_EQ(GetParent(control), window.handle());
        // Window class names ignore case, so the comparison does too.
        EXPECT_EQ(_wcsicmp(ClassName(control).c_str(), ClassFor(design.kind)), 0);
        EXPECT_EQ(ui::WindowText(control), WideFromUtf8(design.caption));
        // The dialog manager turns Enter and Escape into commands with these two IDs, so a control
        // that bore one of them would answer to those keys.
        EXPECT_NE(GetDlgCtrlID(control), IDOK);
        EXPECT_NE(GetDlgCtrlID(control), IDCANCEL);
        const RECT place = PlaceInWindow(control);
        EXPECT_EQ(place.left, x(design.left));
        EXPECT_EQ(place.top, y(design.top));
        EXPECT_EQ(place.bottom - place.top, y(design.height));
        if (design.kind == DesignedKind::Label) {
            // As wide as its caption in the font that the system actually gave for Arial (Wine
            // gives Liberation Sans, which has Arial's widths); the design's width is that of
            // the caption in Arial itself, at its exact size, where the font's height is whole
            // pixels (16 for 16.25 at 120 dpi).
            const int width = CaptionWidth(control);
            EXPECT_EQ(place.right - place.left, width);
            const int designed = x(design.width);
            // Allows 3 per cent, but at least 2 pixels: a label designed 50 pixels wide may differ
            // by 2, as 50 * 3 / 100 is only 1, and one of 200 pixels by 6.
            EXPECT_NEAR(width, designed, std::max(2, designed * 3 / 100));
        } else {
            EXPECT_EQ(place.right - place.left, x(design.width));
        }
        const LOGFONTW font = FontOf(control);
        EXPECT_STREQ(font.lfFaceName, L"Arial");
        // 975 is 9.75 points in hundredths, and 7200 is 72 points to the inch in the same unit: 13
        // pixels at 96 dpi, 16 at 120. The minus sign asks for the height of the characters rather
        // than of the whole cell.
        EXPECT_EQ(font.lfHeight, -MulDiv(975, density.pixelsPerInchY, 7200));
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        // Created in the order of the tab index.
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV), previous);
        previous = control;
        // IsWindowVisible also looks at the parents, so a control in a window not yet shown
        // reports false; the second half allows for that.
        EXPECT_TRUE(IsWindowVisible(control) || !IsWindowVisible(window.handle()));
    }
}

TEST_F(WindowFixture, HasTheCaptionClientAreaFrameAndMenuOfTheDesign) {
    EXPECT_EQ(ui::WindowText(window.handle()), L"Foldwright");
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, Pixels(6495, density.pixelsPerInchX));
    EXPECT_EQ(client.bottom, Pixels(2280, density.pixelsPerInchY));
    // The prefix's density, where the test was asked to run at another one.
    const char* asked = std::getenv("FOLDWRIGHT_WINE_DPI");
    const int expected = asked != nullptr ? std::atoi(asked) : 96;
    EXPECT_EQ(density.pixelsPerInchX, expected);
    EXPECT_EQ(density.pixelsPerInchY, expected);
    // Plain numbers for the two usual densities, which do not depend on Pixels. At 120 dpi the
    // width is 6495 * 120 / 1440 = 541.25, cut to 541.
    if (expected == 96) {
        EXPECT_EQ(client.right, 433);
        EXPECT_EQ(client.bottom, 152);
    } else if (expected == 120) {
        EXPECT_EQ(client.right, 541);
        EXPECT_EQ(client.bottom, 190);
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_STYLE));
    for (const DWORD wanted : {DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX}}) {
        // Compared with the whole value because WS_CAPTION is made of two bits, and one of them
        // alone would pass a test for non-zero.
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    }
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0U);
    HMENU menu = GetSystemMenu(window.handle(), FALSE);
    // GetMenuState gives -1 for an item that does not exist, so Size and Maximize must be gone
    // from the menu, not merely greyed.
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(WindowFixture, CarriesTheProgramIconAtBothSizes) {
    const auto icon = [this](WPARAM size) {
        auto handle = reinterpret_cast<HICON>(SendMessageW(window.handle(), WM_GETICON, size, 0));
        // A window without an icon of its own takes the one of its class, so that is asked next.
        if (handle == nullptr) {
            handle = reinterpret_cast<HICON>(
                GetClassLongPtrW(window.handle(), size == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
        }
        ICONINFO info{};
        // Zeroed, so that a missing icon gives a width of 0 and fails the comparison below.
        BITMAP bitmap{};
        if (handle != nullptr && GetIconInfo(handle, &info)) {
            // A black and white icon has no colour bitmap; its mask has the same width.
            GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap,
                       &bitmap);
            // GetIconInfo makes new bitmaps for the caller, who has to delete them.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        return bitmap.bmWidth;
    };
    EXPECT_EQ(icon(ICON_BIG), GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(icon(ICON_SMALL), GetSystemMetrics(SM_CXSMICON));
}

// The window's client area as the screen shows it, children included.
std::vector<COLORREF> Picture(HWND window, int width, int height) {
    // RDW_UPDATENOW has the window and its controls painted before the call returns, and GdiFlush
    // then empties the drawing batch, so GetPixel finds the finished picture.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    HDC context = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            pixels.push_back(GetPixel(context, column, row));
        }
    }
    ReleaseDC(window, context);
    return pixels;
}

TEST_F(WindowFixture, IsWhiteAndItsLabelsDrawStraightOntoIt) {
    show();
    RECT client{};
    GetClientRect(window.handle(), &client);
    const std::vector<COLORREF> picture = Picture(window.handle(), client.right, client.bottom);
    const auto at = [&](LONG column, LONG row) {
        // Follows the order in which Picture fills the vector: row by row, each as wide as the
        // client area.
        return picture.at(static_cast<std::size_t>(row * client.right + column));
    };
    constexpr COLORREF White = RGB(255, 255, 255);
    EXPECT_EQ(at(300, 8), White);
    for (const char* name : {"lblSource", "lblSave", "Label2"}) {
        const RECT place = PlaceInWindow(control(name));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control(name), GWL_STYLE));
        EXPECT_EQ(style & WS_TABSTOP, 0U) << name;
        // The low bits of a static control's style hold one type number rather than separate
        // flags, so they are masked out and compared whole.
        EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFTNOWORDWRAP)) << name;
        // Without SS_NOPREFIX an ampersand in a path would vanish and underline the character
        // after it.
        EXPECT_EQ(style & SS_NOPREFIX, static_cast<DWORD>(SS_NOPREFIX)) << name;
        // The caption's line is shorter than the label, so its last row shows the window.
        EXPECT_EQ(at(place.left + 1, place.bottom - 1), White) << name;
        // And some of the caption is drawn, in a colour that is not the background.
        bool drawn = false;
        for (LONG row = place.top; row < place.bottom; ++row) {
            for (LONG column = place.left; column < place.right; ++column) {
                drawn = drawn || at(column, row) != White;
            }
        }
        EXPECT_TRUE(drawn) << name;
    }
}

TEST_F(WindowFixture, ALongPathWidensItsLabelOnOneLine) {
    const std::wstring path(300, L'x');
    dialogs.choose(path);
    // The message that a clicked button sends to its parent. It is sent, not posted, so the chosen
    // path has reached the label when the call returns.
    SendMessageW(window.handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control("cmdSource")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control("cmdSource")));
    const RECT place = PlaceInWindow(control("lblSource"));
    EXPECT_EQ(ui::WindowText(control("lblSource")), path);
    EXPECT_EQ(place.right - place.left, CaptionWidth(control("lblSource")));
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_GT(place.right, client.right) << "cut off at the window's edge";
    // 240 twips are 16 pixels at 96 dpi, the height of a single line: the long path must not wrap.
    EXPECT_EQ(place.bottom - place.top, Pixels(240, ui::CurrentScreenDensity().pixelsPerInchY));
}

TEST_F(WindowFixture, LineWidthTakesAtMostTwoCharactersOfAnyKind) {
    HWND txtLW = control("txtLW");
    EXPECT_EQ(SendMessageW(txtLW, EM_GETLIMITTEXT, 0, 0), 2);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(txtLW, GWL_STYLE));
    EXPECT_EQ(style & (ES_MULTILINE | ES_NUMBER | ES_PASSWORD), 0U);
    show();
    SetFocus(txtLW);
    // Puts the caret behind the "70" with nothing selected. A typed character would replace a
    // selection and so get in despite the limit; here the field is full and must refuse it.
    SendMessageW(txtLW, EM_SETSEL, 2, 2);
    type(L'1');
    EXPECT_EQ(ui::WindowText(txtLW), L"70");
    for (const std::wstring typed : {L"abc", L"-95", L" .5", L"+x!", L"é1ü", L"漢字z"}) {
        // Emptied for each sample, so the first two characters fit and the rest are refused: "-95"
        // leaves "-9". The limit counts UTF-16 units, and each character used here takes one.
        SetWindowTextW(txtLW, L"");
        for (const wchar_t character : typed) {
            type(character);
        }
        EXPECT_EQ(ui::WindowText(txtLW), typed.substr(0, 2)) << Utf8FromWide(typed);
    }
}

// Half of a difference in pixels, a half going down as the window system gets it.
LONG FloorHalf(LONG difference) {
    // Division in C++ cuts towards zero, so a negative difference is turned round first: -101
    // gives -(102 / 2) = -51 and -100 gives -(101 / 2) = -50, while 51 gives 25.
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
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    window.frmMain_Load();
    // Loading only moves the window; showing it is a separate step, so it never appears in its old
    // place first.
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
    // An even and an odd shortfall, then a screen larger by an odd amount. The left edges expected
    // are -50, -51 and 25, the tops -20, -21 and 10.
    for (const SIZE screen : {SIZE{width - 100, height - 40}, SIZE{width - 101, height - 41},
                              SIZE{width + 51, height + 21}}) {
        ui::CentreOnScreen(window.handle(), screen, {96, 96});
        ExpectCentred(window.handle(), screen);
    }
    // The odd case once more against plain numbers, so that the rounding is not judged by
    // FloorHalf alone.
    ui::CentreOnScreen(window.handle(), {width - 101, height - 41}, {96, 96});
    GetWindowRect(window.handle(), &outer);
    EXPECT_EQ(outer.left, -51);
    EXPECT_EQ(outer.top, -21);
}

}  // namespace
}  // namespace foldwright

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "conversion/windows/WideText.h"
#include "tests/ui/win32/WindowFixture.h"
#include "ui/Design.h"
#include "ui/win32/LabelCaption.h"
#include "ui/win32/ScreenDensity.h"

namespace foldwright {
namespace {

using testing::WindowFixture;
using ui::ControlKind;

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A control's rectangle in the client coordinates of its window.
RECT PlaceInWindow(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

const wchar_t* ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::CommandButton:
            return L"Button";
        case ControlKind::Label:
            return L"Static";
        case ControlKind::TextBox:
            return L"Edit";
    }
    return L"";
}

TEST_F(WindowFixture, EveryControlStandsWhereTheDesignPutsItWithItsCaptionAndTheDesignFont) {
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    const auto x = [&](int twips) { return ui::TwipsToPixels(twips, density.pixelsPerInchX); };
    const auto y = [&](int twips) { return ui::TwipsToPixels(twips, density.pixelsPerInchY); };
    HWND previous = nullptr;
    for (const ui::ControlDesign& design : ui::Controls) {
        SCOPED_TRACE(std::string(design.name));
        HWND control = window.control(design.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetParent(control), window.handle());
        EXPECT_EQ(_wcsicmp(ClassName(control).c_str(), ClassFor(design.kind)), 0);
        EXPECT_EQ(ui::WindowText(control), WideFromUtf8(design.caption));
        EXPECT_NE(GetDlgCtrlID(control), IDOK);
        EXPECT_NE(GetDlgCtrlID(control), IDCANCEL);
        const RECT place = PlaceInWindow(control);
        EXPECT_EQ(place.left, x(design.place.left));
        EXPECT_EQ(place.top, y(design.place.top));
        EXPECT_EQ(place.bottom - place.top, y(design.place.height));
        if (design.kind == ControlKind::Label) {
            // As wide as its caption in the font that the system actually gave for Arial (Wine
            // gives Liberation Sans, which has Arial's widths); the design's width is that of
            // the caption in Arial itself, at its exact size, where the font's height is whole
            // pixels (16 for 16.25 at 120 dpi).
            const int width = ui::TextWidth(control, ui::WindowText(control));
            EXPECT_EQ(place.right - place.left, width);
            const int designed = x(design.place.width);
            EXPECT_NEAR(width, designed, std::max(2, designed * 3 / 100));
        } else {
            EXPECT_EQ(place.right - place.left, x(design.place.width));
        }
        const LOGFONTW font = FontOf(control);
        EXPECT_STREQ(font.lfFaceName, L"Arial");
        EXPECT_EQ(font.lfHeight, -MulDiv(975, density.pixelsPerInchY, 7200));
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        // Created in the order of the tab index.
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV), previous);
        previous = control;
        EXPECT_TRUE(IsWindowVisible(control) || !IsWindowVisible(window.handle()));
    }
}

TEST_F(WindowFixture, HasTheCaptionClientAreaFrameAndMenuOfTheDesign) {
    EXPECT_EQ(ui::WindowText(window.handle()), L"Foldwright");
    const ui::ScreenDensity density = ui::CurrentScreenDensity();
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, ui::TwipsToPixels(6495, density.pixelsPerInchX));
    EXPECT_EQ(client.bottom, ui::TwipsToPixels(2280, density.pixelsPerInchY));
    // The prefix's density, where the test was asked to run at another one.
    const char* asked = std::getenv("FOLDWRIGHT_WINE_DPI");
    const int expected = asked != nullptr ? std::atoi(asked) : 96;
    EXPECT_EQ(density.pixelsPerInchX, expected);
    EXPECT_EQ(density.pixelsPerInchY, expected);
    if (expected == 96) {
        EXPECT_EQ(client.right, 433);
        EXPECT_EQ(client.bottom, 152);
    } else if (expected == 120) {
        EXPECT_EQ(client.right, 541);
        EXPECT_EQ(client.bottom, 190);
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_STYLE));
    for (const DWORD wanted : {DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX}}) {
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    }
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0U);
    HMENU menu = GetSystemMenu(window.handle(), FALSE);
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(WindowFixture, CarriesTheProgramIconAtBothSizes) {
    const auto icon = [this](WPARAM size) {
        auto handle = reinterpret_cast<HICON>(SendMessageW(window.handle(), WM_GETICON, size, 0));
        if (handle == nullptr) {
            handle = reinterpret_cast<HICON>(
                GetClassLongPtrW(window.handle(), size == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
        }
        ICONINFO info{};
        BITMAP bitmap{};
        if (handle != nullptr && GetIconInfo(handle, &info)) {
            GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap,
                       &bitmap);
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
        return picture.at(static_cast<std::size_t>(row * client.right + column));
    };
    constexpr COLORREF White = RGB(255, 255, 255);
    EXPECT_EQ(at(300, 8), White);
    for (const char* name : {"lblSource", "lblSave", "Label2"}) {
        const RECT place = PlaceInWindow(control(name));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control(name), GWL_STYLE));
        EXPECT_EQ(style & WS_TABSTOP, 0U) << name;
        EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_LEFTNOWORDWRAP)) << name;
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
    SendMessageW(window.handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control("cmdSource")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control("cmdSource")));
    const RECT place = PlaceInWindow(control("lblSource"));
    EXPECT_EQ(ui::WindowText(control("lblSource")), path);
    EXPECT_EQ(place.right - place.left, ui::TextWidth(control("lblSource"), path));
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_GT(place.right, client.right) << "cut off at the window's edge";
    EXPECT_EQ(place.bottom - place.top,
              ui::TwipsToPixels(240, ui::CurrentScreenDensity().pixelsPerInchY));
}

TEST_F(WindowFixture, LineWidthTakesAtMostTwoCharactersOfAnyKind) {
    HWND txtLW = control("txtLW");
    EXPECT_EQ(SendMessageW(txtLW, EM_GETLIMITTEXT, 0, 0), 2);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(txtLW, GWL_STYLE));
    EXPECT_EQ(style & (ES_MULTILINE | ES_NUMBER | ES_PASSWORD), 0U);
    show();
    SetFocus(txtLW);
    SendMessageW(txtLW, EM_SETSEL, 2, 2);
    type(L'1');
    EXPECT_EQ(ui::WindowText(txtLW), L"70");
    for (const std::wstring typed : {L"abc", L"-95", L" .5", L"+x!", L"é1ü", L"漢字z"}) {
        SetWindowTextW(txtLW, L"");
        for (const wchar_t character : typed) {
            type(character);
        }
        EXPECT_EQ(ui::WindowText(txtLW), typed.substr(0, 2)) << Utf8FromWide(typed);
    }
}

}  // namespace
}  // namespace foldwright

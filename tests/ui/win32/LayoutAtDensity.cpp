#include "tests/ui/win32/LayoutAtDensity.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "tests/ui/DesignedControls.h"
#include "tests/ui/win32/TextPixels.h"
#include "ui/Design.h"
#include "ui/win32/LabelCaption.h"

namespace foldwright::testing {

namespace {

HWND Named(const ui::frmMain& window, const char* name) {
    for (const ui::ControlDesign& design : ui::Controls) {
        if (design.name == name) {
            return window.control(ui::IdOf(design));
        }
    }
    ADD_FAILURE() << "the design has no control " << name;
    return nullptr;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// The box's inside, its sunken border left out.
RECT InsideBorder(HWND box) {
    RECT inside = PlaceInWindow(box);
    InflateRect(&inside, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    return inside;
}

// The top row of dark pixels inside `area`, or `area.bottom` when there is none.
int TopOfText(const ClientPixels& shot, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = shot.at(x, y);
            if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 3 * 128) {
                return y;
            }
        }
    }
    return area.bottom;
}

// A light colour for the window's background, which is white like the box's, so that what the
// box leaves unpainted shows. Light enough that no pixel of it counts as text.
constexpr COLORREF Tint = RGB(255, 255, 160);
constexpr UINT_PTR TintSubclass = 1;

LRESULT CALLBACK TintedBackground(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH tint = CreateSolidBrush(Tint);
        FillRect(reinterpret_cast<HDC>(wParam), &client, tint);
        DeleteObject(tint);
        return 1;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

ClientPixels CaptureOnTinted(HWND window) {
    SetWindowSubclass(window, TintedBackground, TintSubclass, 0);
    ClientPixels shot = CaptureClient(window);
    RemoveWindowSubclass(window, TintedBackground, TintSubclass);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return shot;
}

}  // namespace

int PixelsAt(int twips, int pixelsPerInch) {
    return (twips * pixelsPerInch + 719) / 1440;
}

void ExpectLayoutAtDensity(const ui::frmMain& window, int pixelsPerInch) {
    const auto at = [pixelsPerInch](int twips) { return PixelsAt(twips, pixelsPerInch); };
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, at(6495));
    EXPECT_EQ(client.bottom, at(2280));
    // The design's 9.75 points, a half pixel going down.
    const LONG fontHeight = -((975 * pixelsPerInch + 3599) / 7200);
    for (const DesignedControl& design : DesignedControls) {
        SCOPED_TRACE(design.name);
        HWND control = Named(window, design.name);
        const RECT place = PlaceInWindow(control);
        EXPECT_EQ(place.left, at(design.left));
        EXPECT_EQ(place.top, at(design.top));
        EXPECT_EQ(place.bottom - place.top, at(design.height));
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(font.lfHeight, fontHeight);
        EXPECT_STREQ(font.lfFaceName, L"Arial");
        if (design.kind == DesignedKind::Label) {
            const int width = ui::TextWidth(control, ui::WindowText(control));
            EXPECT_EQ(place.right - place.left, width);
            // Near the design's, which is Arial's at its exact size; the stand-in's hinted
            // widths drift further from it as the font grows (79 for 76 pixels at 192 dpi).
            EXPECT_NEAR(width, at(design.width), std::max(3, at(design.width) * 4 / 100));
        } else {
            EXPECT_EQ(place.right - place.left, at(design.width));
        }
    }
    ExpectBoxTextOnLabelBaseline(window);
}

void ExpectBoxTextOnLabelBaseline(const ui::frmMain& window) {
    HWND label = window.control(ui::ControlId::Label2);
    HWND box = window.control(ui::ControlId::txtLW);
    const std::wstring before = ui::WindowText(box);
    SetWindowTextW(box, ui::WindowText(label).substr(0, 1).c_str());
    const ClientPixels shot = CaptureOnTinted(window.handle());
    SetWindowTextW(box, before.c_str());
    const int labelBaseline = FirstCharacterBaseline(shot, PlaceInWindow(label));
    const RECT inside = InsideBorder(box);
    const int boxBaseline = FirstCharacterBaseline(shot, inside);
    ASSERT_GE(labelBaseline, 0) << "the label shows no text";
    ASSERT_GE(boxBaseline, 0) << "the box shows no text";
    EXPECT_EQ(boxBaseline, labelBaseline);
    // Above the text, the box's own colour from border to border, not the window's showing
    // through.
    const std::uint32_t background = GetSysColor(COLOR_WINDOW);
    const std::uint32_t expected =
        (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
    const int textTop = TopOfText(shot, inside);
    ASSERT_LT(textTop, inside.bottom);
    for (int y = inside.top; y < textTop; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            ASSERT_EQ(shot.at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace foldwright::testing

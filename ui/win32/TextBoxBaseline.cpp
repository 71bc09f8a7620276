#include "ui/win32/TextBoxBaseline.h"

#include <commctrl.h>

#include <algorithm>

namespace foldwright::ui {

namespace {

constexpr UINT_PTR InsetSubclass = 1;

// The strip between the box's border and its client area, in window coordinates.
RECT InsetStrip(HWND box, int inset) {
    RECT outer{};
    GetWindowRect(box, &outer);
    RECT client{};
    GetClientRect(box, &client);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return {client.left - outer.left, client.top - outer.top - inset, client.right - outer.left,
            client.top - outer.top};
}

// A frame drawn as a plain sunken edge, without visual styles, paints nothing inside its edge:
// the strip would show whatever stood there before.
void PaintInset(HWND box, int inset) {
    HDC context = GetWindowDC(box);
    // The brush that the box paints its client area with, as its window answers for it.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(context),
                                                       reinterpret_cast<LPARAM>(box)));
    if (brush == nullptr) {
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    const RECT strip = InsetStrip(box, inset);
    FillRect(context, &strip, brush);
    ReleaseDC(box, context);
}

bool InStrip(HWND box, int inset, LPARAM screenPoint) {
    RECT strip = InsetStrip(box, inset);
    RECT outer{};
    GetWindowRect(box, &outer);
    OffsetRect(&strip, outer.left, outer.top);
    const POINT point{static_cast<short>(LOWORD(screenPoint)),
                      static_cast<short>(HIWORD(screenPoint))};
    return PtInRect(&strip, point) != FALSE;
}

// The box with `inset` pixels of its client area's top given to its frame.
LRESULT CALLBACK InsetProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR insetData) {
    const auto inset = static_cast<int>(insetData);
    switch (message) {
        case WM_NCCALCSIZE: {
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            // Both forms of the message start with the proposed client rectangle.
            auto& client = *reinterpret_cast<RECT*>(lParam);
            client.top = std::min(client.top + inset, client.bottom);
            return result;
        }
        case WM_NCPAINT: {
            const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
            PaintInset(box, inset);
            return result;
        }
        case WM_NCHITTEST:
            if (InStrip(box, inset, lParam)) {
                return HTCLIENT;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(box, InsetProcedure, InsetSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

int CurrentInset(HWND box) {
    DWORD_PTR inset = 0;
    return GetWindowSubclass(box, InsetProcedure, InsetSubclass, &inset) ? static_cast<int>(inset)
                                                                         : 0;
}

void SetInset(HWND box, int inset) {
    SetWindowSubclass(box, InsetProcedure, InsetSubclass, static_cast<DWORD_PTR>(inset));
    // The frame is measured again, and the box sets its text's rectangle in the new client area.
    SetWindowPos(box, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The top of the box's text, in the coordinates of its window.
int TextTop(HWND box) {
    RECT text{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    POINT top{0, text.top};
    MapWindowPoints(box, GetParent(box), &top, 1);
    return top.y;
}

// The top of a label's text: it draws it from its top edge.
int LabelTextTop(HWND label) {
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&place), 2);
    return place.top;
}

}  // namespace

void AlignTextWithLabel(HWND textBox, HWND label) {
    // Both draw in one font, so their baselines meet where the tops of their texts do. A box
    // keeps its text off a border that comes too close: measured again after the first step,
    // the second one settles that.
    for (int step = 0; step < 2; ++step) {
        const int lower = LabelTextTop(label) - TextTop(textBox);
        const int inset = std::max(0, CurrentInset(textBox) + lower);
        if (inset != CurrentInset(textBox)) {
            SetInset(textBox, inset);
        }
    }
}

}  // namespace foldwright::ui

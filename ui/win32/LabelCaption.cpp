/*
 * Fits a label to its caption by measuring the text in the font the control reports, so the font
 * must be set before the caption.
 */
#include "ui/win32/LabelCaption.h"

namespace foldwright::ui {

int TextWidth(HWND control, const std::wstring& text) {
    HDC context = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A control that was never given a font answers null and draws in the system font, so that one
    // is measured instead.
    HGDIOBJ previous = SelectObject(context, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return extent.cx;
}

void SetLabelCaption(HWND label, const std::wstring& caption) {
    SetWindowTextW(label, caption.c_str());
    RECT place{};
    GetClientRect(label, &place);
    // Moving the label's right edge in uncovers or covers the window, which repaints itself.
    SetWindowPos(label, nullptr, 0, 0, TextWidth(label, caption), place.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace foldwright::ui

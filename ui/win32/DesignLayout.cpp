/*
 * Turns the design's measures in twips into pixels at one density and applies them to the window
 * and its controls. SizeWindowToDesign works from the client area outwards, while LayOutControls
 * places the controls inside it. Neither keeps any state, so both can run again with a new
 * density.
 */
#include "ui/win32/DesignLayout.h"

#include "ui/Design.h"
#include "ui/win32/LabelCaption.h"
#include "ui/win32/PerMonitorDensity.h"
#include "ui/win32/TextBoxBaseline.h"
#include "ui/win32/frmMain.h"

namespace foldwright::ui {

RECT PixelsAtDensity(const TwipsRect& place, ScreenDensity density) {
    // Position and size are converted separately, so controls of equal width stay equal wherever
    // they stand. At 96 pixels per inch, a left of 150 and a width of 1500 twips give edges at 10
    // and 110.
    const int left = TwipsToPixels(place.left, density.pixelsPerInchX);
    const int top = TwipsToPixels(place.top, density.pixelsPerInchY);
    return {left, top, left + TwipsToPixels(place.width, density.pixelsPerInchX),
            top + TwipsToPixels(place.height, density.pixelsPerInchY)};
}

SIZE ClientSizeAtDensity(ScreenDensity density) {
    return {TwipsToPixels(ClientArea.width, density.pixelsPerInchX),
            TwipsToPixels(ClientArea.height, density.pixelsPerInchY)};
}

void SizeWindowToDesign(HWND window, ScreenDensity density) {
    const SIZE client = ClientSizeAtDensity(density);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const RECT outer = OuterRectAtDensity({0, 0, client.cx, client.cy}, style, extendedStyle,
                                          density.pixelsPerInchY);
    // The frame reaches outside the client rectangle, which starts at 0, so the size is taken as
    // the difference of the edges.
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayOutControls(std::span<const HWND> controls, ScreenDensity density, HFONT font) {
    for (const ControlDesign& design : Controls) {
        HWND control = controls[static_cast<std::size_t>(IdOf(design))];
        const RECT place = PixelsAtDensity(design.place, density);
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (design.kind == ControlKind::Label) {
            // Comes after the font, since the caption's width in that font replaces the width just
            // set from the design.
            SetLabelCaption(control, WindowText(control));
        }
    }
    // A second pass, because aligning needs both the text box and its label in their final place
    // and font.
    for (const BoxCaption& caption : BoxCaptions) {
        AlignTextWithLabel(controls[static_cast<std::size_t>(caption.textBox)],
                           controls[static_cast<std::size_t>(caption.label)]);
    }
}

}  // namespace foldwright::ui

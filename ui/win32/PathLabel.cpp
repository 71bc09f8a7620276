/*
 * Shows a path in a static label that keeps the whole path as its caption and elides it only when
 * drawing. DrawElidedWhereLong comes first: it stores the id from which the room is worked out and
 * hooks the painting. SetPathCaption then sets a path and gives it a tooltip if it is too long,
 * and ShownPath and PathToolTip read back what the user sees. What belongs to a label is held in
 * two window properties, which go when the label is destroyed.
 */
#include "ui/win32/PathLabel.h"

#include <commctrl.h>

#include <vector>

#include "ui/PathRoom.h"
#include "ui/win32/LabelCaption.h"
#include "ui/win32/PerMonitorDensity.h"
#include "ui/win32/frmMain.h"

namespace foldwright::ui {

namespace {

constexpr UINT_PTR PaintSubclass = 1;
constexpr wchar_t ToolTipProperty[] = L"FoldwrightPathToolTip";
constexpr wchar_t RoomProperty[] = L"FoldwrightPathRoom";
// Measuring and painting share these flags, so a path elided to fit is drawn at the width it was
// measured. DT_NOPREFIX keeps an ampersand in a file name visible.
constexpr UINT TextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

std::wstring Text(HWND label) {
    return WindowText(label);
}

// The label's room in pixels at the density of the screen its window stands on.
int Room(HWND label) {
    const auto id =
        static_cast<ControlId>(reinterpret_cast<UINT_PTR>(GetPropW(label, RoomProperty)));
    // Worked out afresh on each call, so a move to a screen of another density needs no update
    // here.
    return TwipsToPixels(PathRoom(id), WindowDensity(GetParent(label)).pixelsPerInchX);
}

// `text` elided into `room` pixels in the label's font, as DrawTextW draws it.
std::wstring Elided(HWND label, const std::wstring& text, int room) {
    HDC context = GetDC(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(context, font);
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 5, L'\0');  // DT_MODIFYSTRING writes up to four more
    RECT place{0, 0, room, 1000};
    // DT_CALCRECT keeps this from drawing anything; the call is made for the shortened text that
    // DT_MODIFYSTRING leaves in the buffer.
    DrawTextW(context, buffer.data(), static_cast<int>(text.size()), &place,
              TextFormat | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    // Copies up to the first NUL, which leaves out the unused end of the buffer.
    return buffer.data();
}

// A path exactly as wide as the room fits: with a room of 300 pixels, a width of 300 is shown
// whole and 301 is elided. Painting, tooltip and ShownPath all decide by this test, so they agree.
bool Fits(HWND label, const std::wstring& text) {
    return TextWidth(label, text) <= Room(label);
}

// Paints the label as the static control does, on the brush and colours its window gives it,
// with the path elided.
void PaintElided(HWND label, const std::wstring& shown) {
    PAINTSTRUCT paint{};
    HDC context = BeginPaint(label, &paint);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(label), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(context),
                                                       reinterpret_cast<LPARAM>(label)));
    RECT client{};
    GetClientRect(label, &client);
    FillRect(context, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(context, font);
    RECT text = client;
    DrawTextW(context, shown.c_str(), static_cast<int>(shown.size()), &text, TextFormat);
    SelectObject(context, previous);
    EndPaint(label, &paint);
}

// Takes over WM_PAINT only for a path that does not fit, and returns without passing it on, as the
// static control would paint the whole path over the elided one. A path that fits is left to the
// control.
LRESULT CALLBACK PaintElidedWhereLong(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
    if (message == WM_PAINT) {
        const std::wstring text = Text(label);
        if (!Fits(label, text)) {
            PaintElided(label, Elided(label, text, Room(label)));
            return 0;
        }
    }
    // The last message a window receives, so the properties and the subclass are removed here,
    // before the handle becomes invalid.
    if (message == WM_NCDESTROY) {
        RemovePropW(label, RoomProperty);
        RemovePropW(label, ToolTipProperty);
        RemoveWindowSubclass(label, PaintElidedWhereLong, PaintSubclass);
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

// The label's tool on the window's tooltip control: the part of the window where the label
// draws. The label itself lets the mouse through to the window (it has no SS_NOTIFY).
TTTOOLINFOW Tool(HWND label) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = GetParent(label);
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(label));
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, tool.hwnd, reinterpret_cast<POINT*>(&place), 2);
    // The label is as wide as its whole caption, but the elided path ends within the room, so the
    // tool covers just that part.
    place.right = place.left + Room(label);
    tool.rect = place;
    return tool;
}

HWND ToolTips(HWND label) {
    auto tips = static_cast<HWND>(GetPropW(label, ToolTipProperty));
    if (tips == nullptr) {
        // Made on first use and remembered on the label; the window that owns it takes it along
        // when it is destroyed.
        tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               GetParent(label), nullptr, nullptr, nullptr);
        SetPropW(label, ToolTipProperty, tips);
    }
    return tips;
}

}  // namespace

void DrawElidedWhereLong(HWND label, ControlId id) {
    // The id is stored rather than a pixel width, which would be wrong after a change of density.
    // Room reads it, so this must run before a path is set or read back.
    SetPropW(label, RoomProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(id)));
    SetWindowSubclass(label, PaintElidedWhereLong, PaintSubclass, 0);
}

void SetPathCaption(HWND label, const std::wstring& path) {
    SetLabelCaption(label, path);
    // A new path can change the elided text anywhere along the line, so the whole label is painted
    // again.
    InvalidateRect(label, nullptr, TRUE);
    HWND tips = ToolTips(label);
    TTTOOLINFOW tool = Tool(label);
    // The tool is found by its window and id, not its text, so this removes the one for the
    // previous path. Otherwise a short path would keep the tooltip of the long one before it.
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (Fits(label, path)) {
        return;
    }
    std::wstring text = path;
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A path is one line however long: as wide as the screen allows.
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
}

std::wstring ShownPath(HWND label) {
    const std::wstring text = Text(label);
    return Fits(label, text) ? text : Elided(label, text, Room(label));
}

std::wstring PathToolTip(HWND label) {
    // Reads the property directly, since ToolTips would create a tooltip control just to answer
    // the question.
    auto tips = static_cast<HWND>(GetPropW(label, ToolTipProperty));
    if (tips == nullptr) {
        return {};
    }
    TTTOOLINFOW tool = Tool(label);
    // The tooltip holds the same path as the caption, so the caption's length plus a NUL is enough
    // room. The buffer starts as NULs and gives an empty string if nothing is written.
    std::vector<wchar_t> text(Text(label).size() + 1, L'\0');
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.data();
}

}  // namespace foldwright::ui

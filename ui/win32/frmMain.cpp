#include "ui/win32/frmMain.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include "conversion/files/windows/WideText.h"
#include "ui/Design.h"
#include "ui/win32/BusyCursor.h"
#include "ui/win32/DesignFont.h"
#include "ui/win32/DesignLayout.h"
#include "ui/win32/DroppedFile.h"
#include "ui/win32/LabelCaption.h"
#include "ui/win32/PathLabel.h"
#include "ui/win32/PerMonitorDensity.h"
#include "ui/win32/PlatformFileDialog.h"
#include "ui/win32/ProgramIcon.h"
#include "ui/win32/ScreenDensity.h"
#include "ui/win32/WindowPlacement.h"

namespace foldwright::ui {

namespace {

constexpr wchar_t WindowClass[] = L"FoldwrightMain";
// Control ids: IDOK and IDCANCEL (1 and 2) are what the dialog manager sends for Enter and
// Escape when no button is the default, so no control may carry them.
constexpr int FirstControlId = 1001;
// A fixed single border with caption, control menu and minimise box; no sizing, no maximise.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, WindowClass, &windowClass)) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    // The dialog manager keeps its state in a dialog-class window's extra bytes.
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    windowClass.hIcon = ProgramIcon(instance, IconSize::Large);
    windowClass.hIconSm = ProgramIcon(instance, IconSize::Small);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = WindowClass;
    if (RegisterClassExW(&windowClass) == 0) {
        throw std::runtime_error("cannot register the window class");
    }
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD extendedStyle;
};

// Each control is a group of its own, so that arrow keys move nothing; labels show '&' as it
// is, since a caption holds a path, and never take the focus.
ControlClass ClassOf(ControlKind kind) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
        case ControlKind::CommandButton:
            return {L"BUTTON", child | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0};
        case ControlKind::Label:
            return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
        case ControlKind::TextBox:
            return {L"EDIT", child | WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL,
                    WS_EX_CLIENTEDGE};
    }
    throw std::logic_error("unknown control kind");
}

}  // namespace

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

frmMain::frmMain(HINSTANCE instance) : frmMain(instance, nullptr, RunPlatformFileDialog) {}

frmMain::frmMain(HINSTANCE instance, MessageBoxService& messages, FileDialogRunner fileDialog)
    : frmMain(instance, &messages, std::move(fileDialog)) {}

frmMain::frmMain(HINSTANCE instance, MessageBoxService* messages, FileDialogRunner fileDialog)
    : instance_(instance), CD(std::move(fileDialog)), commands_(*this, messages) {
    RegisterWindowClass(instance_, Procedure);
    background_ = CreateSolidBrush(RGB(255, 255, 255));
    // Sized once it knows the density of the screen it stands on. Files dropped on it come as
    // WM_DROPFILES.
    window_ = CreateWindowExW(WS_EX_ACCEPTFILES, WindowClass, WideFromUtf8(WindowCaption).c_str(),
                              WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr,
                              instance_, this);
    if (window_ == nullptr) {
        DeleteObject(background_);
        throw std::runtime_error("cannot create the window");
    }
    windowMessages_.setOwner(window_);
    // The control menu offers neither sizing nor maximising.
    HMENU menu = GetSystemMenu(window_, FALSE);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    createControls();
    for (const PathChoice& choice : PathChoices) {
        DrawElidedWhereLong(control(choice.label), choice.label);
    }
    layOutAtDensity(WindowDensity(window_), nullptr);
}

frmMain::~frmMain() {
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    DeleteObject(font_);
    DeleteObject(background_);
}

// Placed, and given their font, by layOutAtDensity.
void frmMain::createControls() {
    int id = FirstControlId;
    // Created in the order of the tab index, which is the dialog manager's tab order.
    for (const ControlDesign& design : Controls) {
        const ControlClass kind = ClassOf(design.kind);
        HWND control = CreateWindowExW(
            kind.extendedStyle, kind.name, WideFromUtf8(design.caption).c_str(), kind.style, 0, 0,
            0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance_, nullptr);
        if (control == nullptr) {
            throw std::runtime_error("cannot create the control " + std::string(design.name));
        }
        if (design.maxLength > 0) {
            SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(design.maxLength), 0);
        }
        controls_.push_back(control);
    }
}

HWND frmMain::control(ControlId id) const {
    return controls_.at(static_cast<std::size_t>(id));
}

void frmMain::frmMain_Load() {
    CentreOnScreen(window_, PrimaryScreenSize(), CurrentScreenDensity());
}

bool frmMain::TranslateDialogMessage(MSG& message) {
    return IsDialogMessageW(window_, &message) != FALSE;
}

LRESULT CALLBACK frmMain::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {  // sent first of all, before the window knows its frmMain
        return AllowLargerThanScreen(lParam);
    }
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<frmMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefDlgProcW(window, message, wParam, lParam);
    }
    if (self->window_ == nullptr) {
        self->window_ = window;
    }
    return self->handle(message, wParam, lParam);
}

LRESULT frmMain::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                command(LOWORD(wParam));
            }
            return 0;
        case WM_DROPFILES:
            takeDroppedFile(reinterpret_cast<HDROP>(wParam));
            return 0;
        case DM_GETDEFID:
            return defaultButton();
        case WM_CTLCOLORDLG:
            return reinterpret_cast<LRESULT>(background_);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Labels draw their text straight onto the white background, in black whatever the
            // colour scheme, so that it stays readable there.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            if (message == WM_CTLCOLORSTATIC) {
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            }
            return reinterpret_cast<LRESULT>(background_);
        case WM_DPICHANGED:
            return densityChanged(wParam, lParam);
        case WM_CLOSE:
            // Closing asks nothing; the dialog manager's own answer would be an IDCANCEL.
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            if (endProgramOnClose_) {
                PostQuitMessage(0);
            }
            break;
        default:
            break;
    }
    return DefDlgProcW(window_, message, wParam, lParam);
}

void frmMain::layOutAtDensity(ScreenDensity density, const RECT* windowPlace) {
    HFONT font = CreateDesignFont(density.pixelsPerInchY);
    if (windowPlace != nullptr) {
        SetWindowPos(window_, nullptr, windowPlace->left, windowPlace->top,
                     windowPlace->right - windowPlace->left, windowPlace->bottom - windowPlace->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SizeWindowToDesign(window_, density);
    }
    LayOutControls(controls_, density, font);
    // A path label's room, and so the place of its tooltip, is the design's at this density.
    for (const PathChoice& choice : PathChoices) {
        SetPathCaption(control(choice.label), WindowText(control(choice.label)));
    }
    // Only now that no control draws with it any more.
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = font;
}

// The window has reached a monitor of another density, or that monitor's density has changed:
// it takes the rectangle that Windows chose for it there, which keeps it on that monitor, and
// the design at the new density.
LRESULT frmMain::densityChanged(WPARAM densities, LPARAM suggestedPlace) {
    layOutAtDensity({LOWORD(densities), HIWORD(densities)},
                    reinterpret_cast<const RECT*>(suggestedPlace));
    return 0;
}

LRESULT frmMain::defaultButton() const {
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] == focus && Controls[i].kind == ControlKind::CommandButton) {
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
    }
    return 0;
}

void frmMain::command(int id) {
    const int index = id - FirstControlId;
    if (index < 0 || index >= static_cast<int>(controls_.size())) {
        return;  // the dialog manager's IDOK or IDCANCEL: Enter and Escape mean nothing here
    }
    commands_.Click(static_cast<ControlId>(index));
}

bool frmMain::ShowFileDialog(FileDialogKind kind, std::string_view filter) {
    CD.Filter = WideFromUtf8(filter);
    return kind == FileDialogKind::Open ? CD.ShowOpen(window_) : CD.ShowSave(window_);
}

bool frmMain::TakeSource(const std::wstring& path) {
    return commands_.TakeSource(Utf8FromWide(path));
}

void frmMain::takeDroppedFile(HDROP drop) {
    if (const std::optional<std::wstring> file = DroppedFile(drop)) {
        TakeSource(*file);
    }
}

void frmMain::SetChosenFile(const std::string& path) {
    CD.SetFileName(WideFromUtf8(path));
}

void frmMain::SetCaptionToChosenFile(ControlId label) {
    SetPathCaption(control(label), CD.FileName());
}

std::string frmMain::PathCaption(ControlId label) const {
    return Utf8FromWide(WindowText(control(label)));
}

std::string frmMain::Text(ControlId textBox) const {
    return Utf8FromWide(WindowText(control(textBox)));
}

void frmMain::WhileBusy(MessageBoxService& messages,
                        const std::function<void(MessageBoxService&)>& work) {
    BusyCursor busy(messages);
    work(busy);
}

}  // namespace foldwright::ui

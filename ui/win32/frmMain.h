#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion/MessageBoxService.h"
#include "ui/Design.h"
#include "ui/WindowToolkit.h"
#include "ui/frmMainCommands.h"
#include "ui/win32/CommonDialog.h"
#include "ui/win32/FileDialogRequest.h"
#include "ui/win32/ScreenDensity.h"
#include "ui/win32/Win32MessageBoxService.h"

namespace foldwright::ui {

// The program's one window on Win32: choose a source and a destination file, set the line
// width, convert. The two path labels are the only record of the chosen files. It is a window
// of the dialog class, so that the dialog manager moves the focus with Tab and presses the
// focused button with Enter or Space; created, it is not yet visible.
class frmMain final : private WindowToolkit {
public:
    // The window on MessageBoxW and the common file dialogs.
    explicit frmMain(HINSTANCE instance);
    // The window on the given message boxes and file dialogs, which tests supply.
    frmMain(HINSTANCE instance, MessageBoxService& messages, FileDialogRunner fileDialog);
    ~frmMain() override;
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    HWND handle() const { return window_; }
    // The control `id` of the design.
    HWND control(ControlId id) const;

    // Centres the window on the primary screen. Runs once, before the window is first shown.
    void frmMain_Load();

    // Makes the file at the full path `path` the source, as if chosen in the source dialog;
    // false while a dialog or message box stands open, which leaves everything as it was.
    bool TakeSource(const std::wstring& path);

    // Gives a message of the message loop to the dialog manager first: true when it has
    // handled it (Tab, Enter, Space and the rest of the keyboard interface).
    bool TranslateDialogMessage(MSG& message);

    // Ends the message loop once the window has been closed, as the program's window does.
    void endProgramOnClose() { endProgramOnClose_ = true; }

private:
    frmMain(HINSTANCE instance, MessageBoxService* messages, FileDialogRunner fileDialog);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    // Gives the window its font, its controls their places and itself its size at `density`;
    // with `windowPlace`, the window takes that outer rectangle instead of the design's size.
    void layOutAtDensity(ScreenDensity density, const RECT* windowPlace);
    LRESULT densityChanged(WPARAM densities, LPARAM suggestedPlace);
    void command(int id);
    // A drop of files on the window: the first file becomes the source.
    void takeDroppedFile(HDROP drop);
    // The focused push button's id, as the dialog manager asks for the default button: Enter
    // presses the focused button and nothing else.
    LRESULT defaultButton() const;

    bool ShowFileDialog(FileDialogKind kind, std::string_view filter) override;
    void SetChosenFile(const std::string& path) override;
    void SetCaptionToChosenFile(ControlId label) override;
    std::string PathCaption(ControlId label) const override;
    std::string Text(ControlId textBox) const override;
    MessageBoxService& WindowMessages() override { return windowMessages_; }
    void WhileBusy(MessageBoxService& messages,
                   const std::function<void(MessageBoxService&)>& work) override;

    HINSTANCE instance_;
    Win32MessageBoxService windowMessages_;
    CommonDialog CD;
    frmMainCommands commands_;
    HFONT font_ = nullptr;
    HBRUSH background_ = nullptr;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;  // in the order of the design
    bool endProgramOnClose_ = false;
};

// The text of a window or control.
std::wstring WindowText(HWND window);

}  // namespace foldwright::ui

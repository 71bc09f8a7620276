#include "ui/win32/Program.h"

#include <commctrl.h>

#include <optional>

#include "conversion/files/windows/WideText.h"
#include "ui/ProgramArguments.h"
#include "ui/win32/CommandLine.h"
#include "ui/win32/frmMain.h"

namespace foldwright::ui {

namespace {

constexpr char ProgramName[] = "Foldwright.exe";

// The status the program ends with when the command line asks for no window.
std::optional<int> AnswerWithoutAWindow(const ProgramArguments& read) {
    switch (read.request) {
        case ProgramArguments::Request::Help:
            Say(WindowHelpText(ProgramName, ""), false);
            return 0;
        case ProgramArguments::Request::Version:
            Say(WindowVersionText(), false);
            return 0;
        case ProgramArguments::Request::Refused:
            Say(RefusedOptionText(ProgramName, read.refused), true);
            return 2;
        case ProgramArguments::Request::Window:
            break;
    }
    return std::nullopt;
}

}  // namespace

int RunProgram(HINSTANCE instance) {
    const ProgramArguments read = ReadProgramArguments(CommandLineArguments());
    if (const auto answered = AnswerWithoutAWindow(read)) {
        return *answered;
    }

    // Loads common controls 6, which the manifest asks for, before the first control exists.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    frmMain window(instance);
    window.endProgramOnClose();
    if (read.file) {
        window.TakeSource(AbsolutePath(WideFromUtf8(*read.file)));
    }
    window.frmMain_Load();
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    UpdateWindow(window.handle());
    SetFocus(window.control(ControlId::cmdSource));

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.TranslateDialogMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace foldwright::ui

#include <windows.h>

#include <exception>

#include "conversion/EscapedError.h"
#include "ui/ApplicationText.h"
#include "ui/win32/Program.h"
#include "ui/win32/Win32MessageBoxService.h"

namespace {

void ShowEscapedError(const std::exception_ptr& error) noexcept {
    try {
        foldwright::ui::Win32MessageBoxService().ShowMessage(
            foldwright::ui::EscapedErrorMessage(error), foldwright::ReportStyle);
    } catch (...) {
        // Not even the text could be made: a box that needs no memory says what it can.
        MessageBoxW(nullptr, L"Foldwright could not go on.", L"Foldwright",
                    MB_OK | MB_ICONINFORMATION);
    }
}

}  // namespace

// The program reads its command line in UTF-16 itself (CommandLineToArgvW).
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return foldwright::RunReportingEscapes([&] { return foldwright::ui::RunProgram(instance); },
                                           ShowEscapedError);
}

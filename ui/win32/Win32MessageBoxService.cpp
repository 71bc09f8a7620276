#include "ui/win32/Win32MessageBoxService.h"

#include "conversion/windows/WideText.h"
#include "ui/ApplicationText.h"

namespace foldwright::ui {

int Win32MessageBoxService::ShowMessage(const std::string& text, int style) {
    // MB_APPLMODAL is the zero style: every box is modal to the program's windows already.
    const int answer =
        MessageBoxW(owner_, WideFromUtf8(text).c_str(), WideFromUtf8(ApplicationName).c_str(),
                    static_cast<UINT>(style) | MB_APPLMODAL);
    return answer != 0 ? answer : IDNO;
}

}  // namespace foldwright::ui

#include "ui/win32/Win32MessageBoxService.h"

#include "conversion/files/windows/WideText.h"
#include "ui/ApplicationText.h"

namespace foldwright::ui {

// The style words and answers go to and come from MessageBoxW as they are.
static_assert(OkButton == MB_OK && YesNoButtons == MB_YESNO &&
              InformationIcon == MB_ICONINFORMATION);
static_assert(OkAnswer == IDOK && YesAnswer == IDYES && NoAnswer == IDNO);

int Win32MessageBoxService::ShowMessage(const std::string& text, int style) {
    // MB_APPLMODAL is the zero style: every box is modal to the program's windows already.
    const int answer =
        MessageBoxW(owner_, WideFromUtf8(text).c_str(), WideFromUtf8(ApplicationName).c_str(),
                    static_cast<UINT>(style) | MB_APPLMODAL);
    return answer != 0 ? answer : NoAnswer;
}

}  // namespace foldwright::ui

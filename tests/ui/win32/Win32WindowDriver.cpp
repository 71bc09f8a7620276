// The shared command tests on the Win32 window.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/ui/WindowDriver.h"
#include "tests/ui/win32/FakeFileDialog.h"
#include "ui/win32/frmMain.h"

namespace foldwright::testing {

namespace {

class Win32WindowDriver final : public WindowDriver {
public:
    explicit Win32WindowDriver(MessageBoxService& messages)
        : window_(GetModuleHandleW(nullptr), messages, dialogs_.runner()) {}

    void click(ui::ControlId id) override {
        SendMessageW(window_.control(id), BM_CLICK, 0, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    std::string caption(ui::ControlId id) override {
        return Utf8FromWide(ui::WindowText(window_.control(id)));
    }

    void setText(ui::ControlId id, const std::string& text) override {
        SetWindowTextW(window_.control(id), WideFromUtf8(text).c_str());
    }

    void choose(const std::string& path) override { dialogs_.choose(WideFromUtf8(path)); }
    void cancel() override { dialogs_.cancel(); }
    void acceptProposed() override { dialogs_.acceptProposed(); }

    std::vector<DialogShown> dialogsShown() override {
        std::vector<DialogShown> shown;
        for (const ui::FileDialogRequest& request : dialogs_.requests) {
            shown.push_back({request.kind, Utf8FromWide(request.fileName)});
        }
        return shown;
    }

private:
    FakeFileDialog dialogs_;
    ui::frmMain window_;
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MessageBoxService& messages) {
    return std::make_unique<Win32WindowDriver>(messages);
}

}  // namespace foldwright::testing

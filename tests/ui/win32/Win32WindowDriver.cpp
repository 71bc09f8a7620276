// The shared command tests on the Win32 window.
#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "conversion/files/windows/WideText.h"
#include "tests/ui/WindowDriver.h"
#include "tests/ui/win32/FakeFileDialog.h"
#include "ui/win32/PathLabel.h"
#include "ui/win32/frmMain.h"

namespace foldwright::testing {

namespace {

class Win32WindowDriver final : public WindowDriver {
public:
    explicit Win32WindowDriver(MessageBoxService& messages)
        : window_(GetModuleHandleW(nullptr), messages, dialogs_.runner()) {}

    void click(ui::ControlId id) override {
        // BM_CLICK is sent, so the button's handler has run when it returns; the loop below then
        // delivers what was posted meanwhile.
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

    std::string shown(ui::ControlId label) override {
        return Utf8FromWide(ui::ShownPath(window_.control(label)));
    }

    std::string toolTip(ui::ControlId label) override {
        return Utf8FromWide(ui::PathToolTip(window_.control(label)));
    }

    // A static control's text is what screen readers read as its name.
    std::string spokenPath(ui::ControlId label) override { return caption(label); }

    bool handOver(const std::string& path) override {
        return window_.TakeSource(WideFromUtf8(path));
    }

    bool acceptsDrops() override {
        // DragAcceptFiles sets this extended style, so the style tells whether the shell would
        // offer files to the window.
        return (GetWindowLongPtrW(window_.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    }

    // A drop as the shell hands it over: DROPFILES followed by the wide names, each ended by a
    // NUL and the list by a second one, in movable global memory that the window frees.
    void drop(const std::vector<std::string>& paths) override {
        // For the paths "a" and "b" this builds a, NUL, b, NUL, NUL: five wide characters.
        std::wstring names;
        for (const std::string& path : paths) {
            names += WideFromUtf8(path);
            names += L'\0';
        }
        names += L'\0';
        // With those two paths, 20 bytes of DROPFILES and 10 of names make 30.
        const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        // GHND gives movable memory filled with zeros, so fNC stays FALSE and the point counts in
        // client coordinates.
        HGLOBAL memory = GlobalAlloc(GHND, size);
        auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
        // The offset of the names from the start of the structure; they follow it directly.
        files->pFiles = sizeof(DROPFILES);
        files->pt = {10, 10};
        files->fWide = TRUE;
        std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(),
                    names.size() * sizeof(wchar_t));
        GlobalUnlock(memory);
        // Sent rather than posted, so the window has dealt with the drop when this returns. The
        // memory is the window's from here on and must not be freed again.
        SendMessageW(window_.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }

    void setText(ui::ControlId id, const std::string& text) override {
        SetWindowTextW(window_.control(id), WideFromUtf8(text).c_str());
    }

    void choose(const std::string& path) override { dialogs_.choose(WideFromUtf8(path)); }
    void cancel() override { dialogs_.cancel(); }
    void acceptProposed() override { dialogs_.acceptProposed(); }
    void dropWhileOpen(const std::vector<std::string>& paths) override {
        // The paths are captured by value because the callback can run after this call has
        // returned and its argument is gone.
        dialogs_.cancelAfter([this, paths] { drop(paths); });
    }

    std::vector<DialogShown> dialogsShown() override {
        // Names are converted to UTF-8, so the shared tests compare the same narrow strings on
        // each toolkit.
        std::vector<DialogShown> shown;
        for (const ui::FileDialogRequest& request : dialogs_.requests) {
            shown.push_back({request.kind, Utf8FromWide(request.fileName)});
        }
        return shown;
    }

private:
    // Must stay declared before window_: members are built in this order, and the window's
    // constructor is given this object's runner. On destruction the window goes first.
    FakeFileDialog dialogs_;
    ui::frmMain window_;
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MessageBoxService& messages) {
    return std::make_unique<Win32WindowDriver>(messages);
}

}  // namespace foldwright::testing

/*
 * Handles a start from the command line: the arguments come in as UTF-8, a file name is completed
 * to a full path, and answers go out as text. Say asks Stream for a handle and writes to it with
 * Windows line ends. Without a usable handle, or when the write fails, a message box shows the
 * text instead.
 */
#include "ui/win32/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include "conversion/files/windows/WideText.h"
#include "ui/ApplicationText.h"

namespace foldwright::ui {

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> read;
    // Starts at 1 to skip the program's name; when the split fails, `arguments` is null and the
    // list stays empty.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        read.push_back(Utf8FromWide(arguments[i]));
    }
    LocalFree(arguments);
    return read;
}

std::wstring AbsolutePath(const std::wstring& given) {
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return given;
    }
    // The first call counts the closing NUL and the second does not, so the resize drops it: a.txt
    // in C:\work gives a size of 14, then a path of 13 characters.
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(given.c_str(), size, full.data(), nullptr));
    return full;
}

namespace {

// The handle to write to: the one the program was given, or its parent's console.
HANDLE Stream(bool error) {
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE stream = GetStdHandle(which);
    if ((stream == nullptr || stream == INVALID_HANDLE_VALUE) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        stream = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    }
    return stream;
}

// Lines end with CR LF, as Windows programs write them.
std::string WindowsLines(const std::string& text) {
    std::string lines;
    for (const char c : text) {
        if (c == '\n') {
            lines += '\r';
        }
        lines += c;
    }
    return lines;
}

}  // namespace

void Say(const std::string& text, bool error) {
    HANDLE stream = Stream(error);
    const std::string lines = WindowsLines(text);
    DWORD written = 0;
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE &&
        WriteFile(stream, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr)) {
        return;
    }
    MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(ApplicationName).c_str(),
                error ? UINT{MB_OK | MB_ICONWARNING} : UINT{MB_OK | MB_ICONINFORMATION});
}

}  // namespace foldwright::ui

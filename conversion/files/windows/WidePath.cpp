#include "conversion/files/windows/WidePath.h"

#include <windows.h>

#include "conversion/files/windows/WideText.h"

namespace foldwright {

namespace {

// The "\\?\" form, which lifts the length limit but takes the path exactly as written, so it is
// made from the full path that the system's own rules give.
std::wstring WithoutLengthLimit(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// "\\.\" names a device and "\\?\" has no limit already: the system takes both as written.
bool TakenAsWritten(const std::wstring& path) {
    return path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"\\\\?\\", 0) == 0;
}

}  // namespace

std::optional<std::wstring> WidePath(std::string_view path) {
    std::optional<std::wstring> wide = ExactWideFromUtf8(path);
    if (wide && wide->size() >= MAX_PATH && !TakenAsWritten(*wide)) {
        return WithoutLengthLimit(*wide);
    }
    return wide;
}

}  // namespace foldwright

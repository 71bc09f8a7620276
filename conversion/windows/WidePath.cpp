/*
 * Turns a UTF-8 path into the UTF-16 that Windows file calls take. The text is decoded and checked
 * character by character, and an unusable path gives nullopt. A result of MAX_PATH units or more
 * is then made absolute and prefixed; a shorter one is returned as converted.
 */
#include "conversion/windows/WidePath.h"

#include <windows.h>

#include "conversion/CodePoint.h"
#include "conversion/Utf8.h"

namespace foldwright {

namespace {

void AppendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
        return;
    }
    // A surrogate pair carries 20 bits: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
}

std::optional<std::wstring> Utf16(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const std::size_t length = CharLength(p, end);
        const auto* bytes = reinterpret_cast<const unsigned char*>(p);
        // A NUL would end the path early at c_str(), naming another file.
        if (bytes[0] == 0 || (length == 1 && bytes[0] >= 0x80)) {
            return std::nullopt;
        }
        AppendUtf16(wide, CodePoint(std::string_view(p, length)));
        p += length;
    }
    return wide;
}

// The "\\?\" form, which lifts the length limit but takes the path exactly as written, so it is
// made from the full path that the system's own rules give.
std::wstring WithoutLengthLimit(const std::wstring& path) {
    // With no buffer the call returns the size including the terminator; the second returns the
    // length without it, hence the resize.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        return full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        // \\server\share becomes \\?\UNC\server\share.
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace

std::optional<std::wstring> WidePath(std::string_view path) {
    std::optional<std::wstring> wide = Utf16(path);
    if (wide && wide->size() >= MAX_PATH) {
        return WithoutLengthLimit(*wide);
    }
    return wide;
}

}  // namespace foldwright

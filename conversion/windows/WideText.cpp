/*
 * Converts text between UTF-8 and UTF-16. Going to UTF-16, the system does the work in two calls,
 * one to measure and one to fill. Going to UTF-8, surrogate pairs are joined and encoded here by
 * hand, since a lone surrogate has to keep its own value.
 */
#include "conversion/windows/WideText.h"

#include <windows.h>

namespace foldwright {

std::wstring WideFromUtf8(std::string_view text) {
    // MultiByteToWideChar treats a length of 0 as an error.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // As the length is passed explicitly, the count includes no terminator.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

namespace {

void AppendCodePoint(std::string& out, char32_t c) {
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | (c >> 6));
        out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += byte(0xE0 | (c >> 12));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xF0 | (c >> 18));
        out += byte(0x80 | ((c >> 12) & 0x3F));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t high = static_cast<char32_t>(c - 0xD800);
            const char32_t low = static_cast<char32_t>(text[i + 1] - 0xDC00);
            // 0xD83D 0xDE00 gives high 0x3D and low 0x200, so 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendCodePoint(out, 0x10000 + (high << 10) + low);
            ++i;
        } else {
            // A lone 0xD800 lands here and comes out as ED A0 80.
            AppendCodePoint(out, static_cast<char32_t>(c));
        }
    }
    return out;
}

}  // namespace foldwright

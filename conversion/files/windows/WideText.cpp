/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both directions into UTF-16 share
 * one loop, whose exact flag decides whether bad input ends the conversion or is replaced; the way
 * back refuses nothing.
 */
#include "conversion/files/windows/WideText.h"

#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/Utf8.h"

namespace foldwright {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Above U+FFFF the value is split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
// upper ten bits 0x3D give D83D and lower ten 0x200 give DE00.
void AppendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
}

// Converts `text`; a stray byte becomes U+FFFD, or ends the conversion with nothing when
// `exact`, as a NUL does then.
std::optional<std::wstring> Utf16(std::string_view text, bool exact) {
    std::wstring wide;
    // Enough for any text, as no sequence gives more UTF-16 units than it has bytes: four bytes
    // give two.
    wide.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const std::size_t length = CharLength(p, end);
        const auto lead = static_cast<unsigned char>(*p);
        const bool stray = length == 1 && lead >= 0x80;
        // A NUL would end the name early in calls that take terminated strings, and so name
        // another file.
        if (exact && (stray || lead == 0)) {
            return std::nullopt;
        }
        AppendUtf16(wide, stray ? ReplacementCharacter : CodePoint(std::string_view(p, length)));
        p += length;
    }
    return wide;
}

// Surrogates are not refused here: 0xD800 comes out as ED A0 80.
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

std::optional<std::wstring> ExactWideFromUtf8(std::string_view text) {
    return Utf16(text, true);
}

std::wstring WideFromUtf8(std::string_view text) {
    // Always holds a value, since only an exact conversion returns nothing.
    return *Utf16(text, false);
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The length check keeps a high surrogate at the very end from reading past the text; it
        // goes to the else branch alone.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t high = static_cast<char32_t>(c - 0xD800);
            const char32_t low = static_cast<char32_t>(text[i + 1] - 0xDC00);
            AppendCodePoint(out, 0x10000 + (high << 10) + low);
            // The low half is already used up by the pair.
            ++i;
        } else {
            AppendCodePoint(out, static_cast<char32_t>(c));
        }
    }
    return out;
}

}  // namespace foldwright

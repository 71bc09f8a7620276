#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foldwright {

// The one converter between the core's UTF-8 and the UTF-16 of the wide Windows API, for the
// file layer, the window and the command line.

// UTF-8 text as the wide API takes it, or nothing when the text is not valid UTF-8 throughout
// (a stray byte, an overlong form, an encoded surrogate) or holds a NUL: for names, which must
// never reach some other file.
std::optional<std::wstring> ExactWideFromUtf8(std::string_view text);

// The same for texts that are only shown: a byte that is not part of a valid sequence becomes
// U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// A caption, a text box's text, an argument or a system message as the core takes it, in
// UTF-8. Every character converts; a surrogate that is not part of a pair (a file name may hold
// one) is written in the three-byte form that UTF-8 forbids for surrogates, so that the file
// layer, which accepts only valid UTF-8, refuses the name rather than opening another file.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace foldwright

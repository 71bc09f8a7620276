#pragma once

#include <string>
#include <string_view>

namespace foldwright {

// UTF-8 text as the wide-character API takes it. A byte that is not part of a valid sequence
// becomes U+FFFD: these texts are only shown.
std::wstring WideFromUtf8(std::string_view text);

// A caption, a text box's text or an argument as the core takes it, in UTF-8. Every character
// converts; a surrogate that is not part of a pair (a file name may hold one) is written in the
// three-byte form that UTF-8 forbids for surrogates, so that the file layer, which accepts only
// valid UTF-8, refuses the name rather than opening another file.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace foldwright

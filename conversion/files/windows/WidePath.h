#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foldwright {

// A UTF-8 path as the wide Windows API takes it, or nothing when the text is not valid UTF-8
// throughout (a stray byte, an overlong form, an encoded surrogate) or holds a NUL: such a
// name has no lossless wide form, and is never opened as some other name. A path too long for
// the API's usual limit gets the "\\?\" form of its full path, which has no limit.
std::optional<std::wstring> WidePath(std::string_view path);

}  // namespace foldwright

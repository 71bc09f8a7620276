#pragma once

#include <string_view>

#include "conversion/wrapping/TextReader.h"

namespace foldwright {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Text of wide code units, told by its byte-order mark. In it a 0x20 byte is not a blank and a
// cut there would corrupt it.
enum class WideText { None, Utf16, Utf32 };

// Which wide text the source starts as: UTF-32 (00 00 FE FF, FF FE 00 00) before UTF-16
// (FE FF, FF FE), whose marks begin the same way. Reads, but consumes nothing.
WideText DetectWideText(TextReader& source);

// True when the source starts with the UTF-8 byte-order mark. Reads, but consumes nothing.
bool StartsWithUtf8ByteOrderMark(TextReader& source);

}  // namespace foldwright

#pragma once

#include <string_view>

#include "conversion/TextReader.h"

namespace foldwright {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when the source starts with FF FE or FE FF: UTF-16 (or UTF-32) text, in which a 0x20
// byte is not a blank and cutting there would corrupt it. Reads, but consumes nothing.
bool StartsWithUtf16ByteOrderMark(TextReader& source);

// True when the source starts with the UTF-8 byte-order mark. Reads, but consumes nothing.
bool StartsWithUtf8ByteOrderMark(TextReader& source);

}  // namespace foldwright

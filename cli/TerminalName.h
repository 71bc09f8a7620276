#pragma once

#include <string>
#include <string_view>

namespace foldwright::cli {

// A file name or argument as it may be printed on a terminal inside double quotes: plain text,
// non-ASCII letters included, stays as it is; nothing in it can move the cursor, clear the
// screen or pose as another line. `"` and `\` become `\"` and `\\`; LF, CR, tab and ESC become
// `\n`, `\r`, `\t` and `\e`; every other control byte (below 0x20 and 0x7F), each byte of a C1
// control (U+0080 to U+009F) and each byte that is not part of valid UTF-8 becomes `\xHH`.
std::string TerminalName(std::string_view name);

}  // namespace foldwright::cli

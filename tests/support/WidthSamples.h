#pragma once

#include <string>

namespace foldwright::testing {

// Three lines that tell the widths apart: 19 from 20, 2 from 3, and 0 from 1 (a lone blank).
inline const std::string WidthSource = "aa bb cc dd ee ff gg hh ii jj kk\r\na b c\r\n \r\n";

// WidthSource at width 0 (and below, which behaves as 0), and what the conversion then says.
inline const std::string At0 =
    "aa\r\nbb\r\ncc\r\ndd\r\nee\r\nff\r\ngg\r\nhh\r\nii\r\njj\r\nkk\r\n"
    "a\r\nb\r\nc\r\n\r\n\r\n";
inline const std::string Overlong14At0 =
    "Conversion complete.\n\n14 lines have a word longer than 0 characters; each such word was "
    "written whole on a line of its own.";

}  // namespace foldwright::testing

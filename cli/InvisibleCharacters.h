#pragma once

namespace foldwright::cli {

// Whether a character that is not ASCII shows nothing of itself, or steers how the terminal
// shows what follows: the C1 controls (U+0080 to U+009F), the format characters of the general
// category Cf (the bidirectional controls that reorder a line among them), the line and
// paragraph separators U+2028 and U+2029, and every other default-ignorable code point (the
// combining grapheme joiner U+034F, the Hangul fillers, the variation selectors, the code points
// kept for more of them), by which a name could pass for another; except the joiners U+200C and
// U+200D, which Persian, Indic scripts and emoji use. A variation selector is invisible even
// after a character that takes one: a name with it looks like the name without it.
bool IsInvisibleCharacter(char32_t c);

}  // namespace foldwright::cli

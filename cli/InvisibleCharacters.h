#pragma once

namespace foldwright::cli {

// Whether a character that is not ASCII shows nothing of itself, or steers how the terminal
// shows what follows: the C1 controls (U+0080 to U+009F), the format characters of the general
// category Cf (the bidirectional controls that reorder a line among them), except the joiners
// U+200C and U+200D, which Persian, Indic scripts and emoji use, and the line and paragraph
// separators U+2028 and U+2029.
bool IsInvisibleCharacter(char32_t c);

}  // namespace foldwright::cli

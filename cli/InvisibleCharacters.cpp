#include "cli/InvisibleCharacters.h"

#include "conversion/unicode/ControlFormatOrSeparator.h"
#include "conversion/unicode/DefaultIgnorable.h"

namespace foldwright::cli {

namespace {

constexpr char32_t ZeroWidthNonJoiner = 0x200C;
constexpr char32_t ZeroWidthJoiner = 0x200D;

}  // namespace

bool IsInvisibleCharacter(char32_t c) {
    // ASCII has escapes of its own; the joiners are part of words and emoji.
    if (c < 0x80 || c == ZeroWidthNonJoiner || c == ZeroWidthJoiner) {
        return false;
    }
    return unicode::IsControlFormatOrSeparator(c) || unicode::IsDefaultIgnorable(c);
}

}  // namespace foldwright::cli

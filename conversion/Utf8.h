#pragma once

#include <cstddef>

namespace foldwright {

// The longest character in bytes: a UTF-8 sequence of four.
inline constexpr std::size_t MaxCharBytes = 4;

// Length in bytes of the character that starts at `p` (p < end): the whole sequence when a
// complete and valid UTF-8 sequence starts there (shortest form, no surrogates, at most
// U+10FFFF), else 1, so that a stray byte counts as one character of its own.
std::size_t CharLength(const char* p, const char* end);

struct CharSpan {
    const char* end;    // just past the last character walked
    std::size_t count;  // how many characters were walked
};

// Walks at most `maxChars` characters from `begin`, never past `end`.
CharSpan AdvanceChars(const char* begin, const char* end, std::size_t maxChars);

}  // namespace foldwright

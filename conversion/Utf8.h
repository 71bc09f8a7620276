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

// Walks at most `maxChars` characters from the character boundary `begin`, never past `end`.
CharSpan AdvanceChars(const char* begin, const char* end, std::size_t maxChars);

// Whether the `size` bytes from `begin` are all ASCII, and so as many characters.
bool IsAscii(const char* begin, std::size_t size);

// Length of the longest prefix of [begin, end) made of whole valid characters, ASCII or complete
// valid sequences, from the character boundary `begin`. It stops before the first byte that is
// a character on its own without being ASCII, such as a sequence that `end` cuts off.
std::size_t ValidUtf8Length(const char* begin, const char* end);

// AdvanceChars for bytes of which ValidUtf8Length has vouched: there every byte that is not a
// continuation byte (10xxxxxx) starts a character, so that no sequence needs decoding.
CharSpan AdvanceValidChars(const char* begin, const char* end, std::size_t maxChars);

}  // namespace foldwright

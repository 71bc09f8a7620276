/*
 * Looks a code point up by binary search in a table of inclusive ranges, which works only while
 * the entries stay sorted and do not overlap.
 */
#include "cli/InvisibleCharacters.h"

#include <algorithm>
#include <iterator>

namespace foldwright::cli {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Sorted, from the Unicode Character Database 15.0: Cc from U+0080, Cf without U+200C and
// U+200D, Zl and Zp.
constexpr Range Invisible[] = {
    {0x80, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},
    {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},
    {0x180E, 0x180E},   {0x200B, 0x200B},   {0x200E, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

}  // namespace

bool IsInvisibleCharacter(char32_t c) {
    const Range* found =
        std::upper_bound(std::begin(Invisible), std::end(Invisible), c,
                         [](char32_t value, const Range& r) { return value < r.first; });
    // The search stops at the first range that starts after c, so only the one before it can hold
    // c: 0x604 stops at 0x61C and matches 0x600 to 0x605, while 0x41 stops at the first entry and
    // has none before it.
    return found != std::begin(Invisible) && c <= std::prev(found)->last;
}

}  // namespace foldwright::cli

/*
 * Builds, once on first use, the table that answers CjkBreakBefore's questions about each code
 * point below U+10000.
 */
#include "conversion/wrapping/CjkBreaks.h"

namespace foldwright {

namespace {

cjk_breaks::Entries MakeEntries() {
    // A larger input would spill into the flag bits, which start at 0x100.
    static_assert(line_breaking::InputCount <= cjk_breaks::InputMask + 1);
    cjk_breaks::Entries entries{};
    for (char32_t c = 0; c < entries.size(); ++c) {
        entries[c] = static_cast<std::uint16_t>(
            line_breaking::InputOf(c) | (IsCjkCharacter(c) ? cjk_breaks::Cjk : 0) |
            (c == 0x200B ? cjk_breaks::ZeroWidthSpace : 0) | (c == ' ' ? cjk_breaks::Blank : 0));
    }
    return entries;
}

}  // namespace

const cjk_breaks::Entries& cjk_breaks::EntriesOfTheBasicPlane() {
    static const Entries entries = MakeEntries();
    return entries;
}

}  // namespace foldwright

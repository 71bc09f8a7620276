#pragma once

#include <cstddef>

namespace foldwright {

// Length in bytes of the character that starts at `p` (p < end): the whole sequence when a
// complete and valid UTF-8 sequence starts there (shortest form, no surrogates, at most
// U+10FFFF), else 1, so that a stray byte counts as one character of its own. The wrapping
// code decides the same a block at a time (BlockClassifier); this is for a character here and
// there.
std::size_t CharLength(const char* p, const char* end);

}  // namespace foldwright

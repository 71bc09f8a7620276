#pragma once

#include <string>
#include <vector>

namespace foldwright::testing {

// For each code point of a line, whether the line breaking rules of UAX #14 allow a break before
// it: the rules read as they are written, on the whole line, each looking back as far as it
// needs (through a run of spaces, a run of regional indicators, a number), written apart from
// the automaton of the production code as a model of it. Like it, the one rule that would look
// ahead, (PR | PO) × OP NU, is taken without the digit: no break.
std::vector<bool> ReferenceLineBreaks(const std::u32string& line);

// For each code point of a line, whether --cjk-breaks breaks before it: where the rules allow a
// break and a Han, kana or Bopomofo character, CJK punctuation or a fullwidth form stands on
// either side, or U+200B before, unless a blank (U+0020) stands before.
std::vector<bool> ReferenceCjkBreaks(const std::u32string& line);

}  // namespace foldwright::testing

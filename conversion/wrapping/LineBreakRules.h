#pragma once

#include "conversion/unicode/LineBreakClass.h"

namespace foldwright {

// What the Unicode line breaking algorithm (UAX #14) needs to remember of the code points of a
// line so far in order to judge the next one: a few classes and flags, however long the line.
// Classes are those of the rules, after LB1 (AI, SG and XX as AL; SA as CM or AL; CJ as NS) and
// LB9/LB10 (a mark or joiner goes with the character before it, or is AL where none can take
// it).
struct LineBreakState {
    using Class = unicode::LineBreakClass;

    bool started = false;                // a code point of the line has been judged
    Class previous = Class::SP;          // the class of the last unit: a character and its marks
    Class beforePrevious = Class::SP;    // the unit before that one
    Class beforeSpaces = Class::SP;      // the last unit that is not SP; SP when there is none
    char32_t previousCode = 0;           // the first code point of the last unit
    bool afterJoiner = false;            // the last code point was U+200D ZERO WIDTH JOINER
    bool inNumber = false;               // the units end with NU (NU | SY | IS)*
    bool afterNumber = false;            // they end with NU (NU | SY | IS)* (CL | CP)?
    bool oddRegionalIndicators = false;  // they end with an odd number of RI
};

// Judges `c`, the next code point of a line (a new line starts from a fresh LineBreakState):
// whether UAX #14 of Unicode 15.0 allows a line break before it, by the rules LB2 to LB31 with the
// numbers' rules of its customisation example 7, as the conformance data has them. A stray byte
// is judged as U+FFFD.
//
// The one rule that looks ahead, (PR | PO) × OP NU, which keeps a currency sign with an opening
// bracket only when a digit follows, is judged without the digit: no break there, as the rules
// without the customisation have it, so that no break is allowed that the rules forbid.
bool BreakAllowedBefore(LineBreakState& state, char32_t c);

}  // namespace foldwright

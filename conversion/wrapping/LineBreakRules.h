#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/unicode/LineBreakClass.h"

namespace foldwright {

namespace line_breaking {

// The rules as an automaton (LineBreakRules.cpp works it out from them on first use): a row of
// entries for each context that the rules tell apart, one for each input; an entry holds the
// place of the next context's row, a multiple of 4, and in its two low bits the verdict and
// whether the code point joined the unit before it.
const std::uint16_t* Automaton();

constexpr std::uint16_t Allowed = 1;
constexpr std::uint16_t Joined = 2;
constexpr std::uint16_t RowMask = static_cast<std::uint16_t>(~3u);

// An input is a code point's Line_Break class and two flags: for OP and CP whether its East
// Asian width is F, W or H (LB30), for SA whether it is a mark (LB1); and whether it is an
// unassigned Extended_Pictographic code point (LB30b), of which there are none below U+1F000.
constexpr std::size_t InputsPerClass = 4;
constexpr std::size_t InputCount =
    (static_cast<std::size_t>(unicode::LineBreakClass::ZWJ) + 1) * InputsPerClass;
constexpr char32_t FirstUnassignedPictographic = 0x1F000;

// The flags of `c`, of class `given`, looked up in the tables that few code points need.
std::size_t InputFlags(char32_t c, unicode::LineBreakClass given);

inline std::size_t InputOf(char32_t c) {
    using C = unicode::LineBreakClass;
    const C given = unicode::LineBreakClassOf(c);
    const std::size_t input = static_cast<std::size_t>(given) * InputsPerClass;
    const bool flagged = given == C::OP || given == C::CP || given == C::SA;
    return flagged || c >= FirstUnassignedPictographic ? input + InputFlags(c, given) : input;
}

}  // namespace line_breaking

// What the Unicode line breaking algorithm (UAX #14) remembers of the code points of a line so
// far in order to judge the next one, however long the line: which of the few hundred contexts
// that its rules tell apart the line is in (the place of its row; 0 at the line's start), and
// the first code point of the last unit, a unit being a character with the marks and joiners
// that go with it (LB9).
struct LineBreakState {
    const std::uint16_t* automaton = line_breaking::Automaton();
    std::uint16_t row = 0;
    char32_t previousCode = 0;
};

// Judges `c`, the next code point of a line (a new line starts from a fresh LineBreakState):
// whether UAX #14 of Unicode 15.0 allows a line break before it, by the rules LB2 to LB31 with
// its default resolution of classes (AI, SG and XX as AL; SA as CM or AL; CJ as NS) and the
// numbers' rules of its customisation example 7, as its conformance data has them. A stray byte
// is judged as U+FFFD.
//
// The one rule that looks ahead, (PR | PO) × OP NU, which keeps a currency or percent sign with
// an opening bracket only when a digit follows it, is judged without the digit: no break there,
// as the rules without the customisation have it, so that no break is allowed that they forbid.
inline bool BreakAllowedBefore(LineBreakState& state, char32_t c) {
    using namespace line_breaking;
    const std::uint16_t entry = state.automaton[state.row + InputOf(c)];
    state.row = entry & RowMask;
    if ((entry & Joined) == 0) {
        state.previousCode = c;
    }
    return (entry & Allowed) != 0;
}

}  // namespace foldwright

#include "conversion/wrapping/LineBreakRules.h"

#include <cstdint>
#include <initializer_list>

#include "conversion/unicode/EastAsianFullwidthWideOrHalfwidth.h"
#include "conversion/unicode/LineBreakClass.h"
#include "conversion/unicode/NonspacingOrSpacingMark.h"
#include "conversion/unicode/UnassignedPictographic.h"

namespace foldwright {

namespace {

using C = unicode::LineBreakClass;

// A set of classes, one bit each, so that a rule's test of a class is one instruction.
using Classes = std::uint64_t;

constexpr Classes Set(std::initializer_list<C> classes) {
    Classes set = 0;
    for (const C c : classes) {
        set |= Classes{1} << static_cast<unsigned>(c);
    }
    return set;
}

constexpr bool In(C c, Classes set) {
    return (set >> static_cast<unsigned>(c) & 1) != 0;
}

constexpr Classes Marks = Set({C::CM, C::ZWJ});
// The classes that no mark joins (LB9), so that one after them stands alone (LB10).
constexpr Classes Unjoinable = Set({C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW});
constexpr Classes Letters = Set({C::AL, C::HL});
constexpr Classes Affixes = Set({C::PR, C::PO});
constexpr Classes Ideographic = Set({C::ID, C::EB, C::EM});

// LB1: the classes that the rules leave to a tailoring, resolved as the rules resolve them
// without one.
C ResolvedClass(char32_t c) {
    const C given = unicode::LineBreakClassOf(c);
    switch (given) {
        case C::AI:
        case C::SG:
        case C::XX:
            return C::AL;
        case C::SA:
            return unicode::IsNonspacingOrSpacingMark(c) ? C::CM : C::AL;
        case C::CJ:
            return C::NS;
        default:
            return given;
    }
}

// LB4 to LB8a, the rules of hard breaks, spaces and joiners, which come before the marks are
// joined to their characters; no answer (the third value) when none of them applies.
enum class Verdict { Break, Keep, Open };

Verdict HardBreakOrSpaceRules(const LineBreakState& s, C next) {
    if (s.previous == C::BK || s.previous == C::LF || s.previous == C::NL) {
        return Verdict::Break;  // LB4, LB5
    }
    if (s.previous == C::CR) {
        return next == C::LF ? Verdict::Keep : Verdict::Break;  // LB5
    }
    if (In(next, Set({C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW}))) {
        return Verdict::Keep;  // LB6, LB7
    }
    if (s.beforeSpaces == C::ZW) {
        return Verdict::Break;  // LB8: ZW SP* ÷
    }
    return s.afterJoiner ? Verdict::Keep : Verdict::Open;  // LB8a
}

// LB11 to LB21b: glue, closing and opening punctuation after spaces, quotes and hyphens.
Verdict PunctuationRules(const LineBreakState& s, C next) {
    const C prev = s.previous;
    if (next == C::WJ || prev == C::WJ || prev == C::GL) {
        return Verdict::Keep;  // LB11, LB12
    }
    if (next == C::GL && !In(prev, Set({C::SP, C::BA, C::HY}))) {
        return Verdict::Keep;  // LB12a
    }
    if (In(next, Set({C::CL, C::CP, C::EX, C::IS, C::SY}))) {
        return Verdict::Keep;  // LB13
    }
    const C base = s.beforeSpaces;
    if (base == C::OP || (base == C::QU && next == C::OP) ||
        (In(base, Set({C::CL, C::CP})) && next == C::NS) || (base == C::B2 && next == C::B2)) {
        return Verdict::Keep;  // LB14 to LB17: X SP* × Y
    }
    if (prev == C::SP) {
        return Verdict::Break;  // LB18
    }
    if (next == C::QU || prev == C::QU) {
        return Verdict::Keep;  // LB19
    }
    if (next == C::CB || prev == C::CB) {
        return Verdict::Break;  // LB20
    }
    if (In(next, Set({C::BA, C::HY, C::NS})) || prev == C::BB ||
        (In(prev, Set({C::HY, C::BA})) && s.beforePrevious == C::HL) ||
        (prev == C::SY && next == C::HL)) {
        return Verdict::Keep;  // LB21, LB21a, LB21b
    }
    return Verdict::Open;
}

// LB22 to LB25: letters, digits and the signs around numbers.
bool KeptByWordRules(const LineBreakState& s, C next) {
    const C prev = s.previous;
    return next == C::IN ||                                                                 // LB22
           (In(prev, Letters) && next == C::NU) || (prev == C::NU && In(next, Letters)) ||  // LB23
           (prev == C::PR && In(next, Ideographic)) || (In(prev, Ideographic) && next == C::PO) ||
           (In(prev, Affixes) && In(next, Letters)) || (In(prev, Letters) && In(next, Affixes)) ||
           (In(prev, Affixes) && In(next, Set({C::OP, C::NU}))) ||  // LB25, OP without lookahead
           (In(prev, Set({C::OP, C::HY})) && next == C::NU) || (s.inNumber && next == C::NU) ||
           (s.afterNumber && In(next, Affixes));
}

// LB26 to LB30b: Korean syllables, letters together, brackets beside words, flags, emoji.
bool KeptBySyllableAndEmojiRules(const LineBreakState& s, C next, char32_t c) {
    const C prev = s.previous;
    constexpr Classes Jamo = Set({C::JL, C::JV, C::JT, C::H2, C::H3});
    constexpr Classes Words = Set({C::AL, C::HL, C::NU});
    return (prev == C::JL && In(next, Set({C::JL, C::JV, C::H2, C::H3}))) ||  // LB26
           (In(prev, Set({C::JV, C::H2})) && In(next, Set({C::JV, C::JT}))) ||
           (In(prev, Set({C::JT, C::H3})) && next == C::JT) || (In(prev, Jamo) && next == C::PO) ||
           (prev == C::PR && In(next, Jamo)) ||         // LB27
           (In(prev, Letters) && In(next, Letters)) ||  // LB28
           (prev == C::IS && In(next, Letters)) ||      // LB29
           (In(prev, Words) && next == C::OP &&         // LB30
            !unicode::IsEastAsianFullwidthWideOrHalfwidth(c)) ||
           (prev == C::CP && In(next, Words) &&
            !unicode::IsEastAsianFullwidthWideOrHalfwidth(s.previousCode)) ||
           (prev == C::RI && next == C::RI && s.oddRegionalIndicators) ||  // LB30a
           (next == C::EM &&                                               // LB30b
            (prev == C::EB || unicode::IsUnassignedPictographic(s.previousCode)));
}

bool BreakBetweenUnits(const LineBreakState& s, C next, char32_t c) {
    if (const Verdict v = HardBreakOrSpaceRules(s, next); v != Verdict::Open) {
        return v == Verdict::Break;
    }
    if (const Verdict v = PunctuationRules(s, next); v != Verdict::Open) {
        return v == Verdict::Break;
    }
    return !KeptByWordRules(s, next) && !KeptBySyllableAndEmojiRules(s, next, c);  // LB31
}

// What the rules remember of a unit that starts with `c`, of class `next`.
[[gnu::always_inline]] inline void Remember(LineBreakState& s, C next, char32_t c) {
    const bool closesNumber = s.inNumber && In(next, Set({C::CL, C::CP}));
    s.inNumber = next == C::NU || (s.inNumber && In(next, Set({C::NU, C::SY, C::IS})));
    s.afterNumber = s.inNumber || closesNumber;
    s.oddRegionalIndicators = next == C::RI && !s.oddRegionalIndicators;
    s.beforePrevious = s.previous;
    s.previous = next;
    if (next != C::SP) {
        s.beforeSpaces = next;
    }
    s.previousCode = c;
}

constexpr int ClassCount = static_cast<int>(C::ZWJ) + 1;

// Whether the rules need more than the classes of the two units to judge between them: what
// came before a run of spaces (LB8, LB14 to LB17), before a hyphen (LB21a), whether a number
// runs (LB25), East Asian widths (LB30), the count of regional indicators (LB30a), whether an
// unassigned code point is pictographic (LB30b).
bool NeedsMoreThanThePair(C prev, C next) {
    return In(prev, Set({C::SP, C::HY, C::BA, C::CP})) ||
           In(next, Set({C::NU, C::PO, C::PR, C::EM})) ||
           (next == C::OP && In(prev, Set({C::AL, C::HL, C::NU}))) ||
           (prev == C::RI && next == C::RI);
}

enum class PairVerdict : std::uint8_t { Break, Keep, Rules };

// The rules' verdict between two units that no mark joins or follows, by the two classes
// alone, worked out once from the rules themselves: most units of a line are judged here.
struct PairVerdicts {
    PairVerdict verdict[ClassCount][ClassCount];

    PairVerdicts() {
        for (int p = 0; p < ClassCount; ++p) {
            for (int n = 0; n < ClassCount; ++n) {
                const C prev = static_cast<C>(p);
                const C next = static_cast<C>(n);
                LineBreakState alone;
                alone.started = true;
                alone.previous = prev;
                alone.beforeSpaces = prev;
                verdict[p][n] = NeedsMoreThanThePair(prev, next) ? PairVerdict::Rules
                                : BreakBetweenUnits(alone, next, 0) ? PairVerdict::Break
                                                                    : PairVerdict::Keep;
            }
        }
    }
};

const PairVerdicts Pairs;

}  // namespace

bool BreakAllowedBefore(LineBreakState& state, char32_t c) {
    const C given = ResolvedClass(c);
    const bool mark = In(given, Marks);
    if (!mark && state.started && !state.afterJoiner) {
        const PairVerdict verdict =
            Pairs.verdict[static_cast<int>(state.previous)][static_cast<int>(given)];
        if (verdict != PairVerdict::Rules) {
            Remember(state, given, c);
            return verdict == PairVerdict::Break;
        }
    }
    if (mark && state.started && !In(state.previous, Unjoinable)) {
        state.afterJoiner = given == C::ZWJ;  // LB9: the unit goes on
        return false;
    }
    const C next = mark ? C::AL : given;  // LB10
    const bool allowed = state.started && BreakBetweenUnits(state, next, c);  // LB2
    state.started = true;
    state.afterJoiner = given == C::ZWJ;
    Remember(state, next, c);
    return allowed;
}

}  // namespace foldwright

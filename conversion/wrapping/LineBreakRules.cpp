#include "conversion/wrapping/LineBreakRules.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <vector>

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

// What the rules read of the units of a line so far. Each flag is kept only where a rule reads
// it, so that the line is in as few distinct contexts as the rules tell apart.
struct Context {
    bool started = false;                 // a code point of the line has been judged
    C previous = C::SP;                   // the class of the last unit
    C beforeSpaces = C::SP;               // the last unit that is not SP; SP when there is none
    bool hebrewThenHyphen = false;        // HL (HY | BA): the last two units (LB21a)
    bool afterJoiner = false;             // the last code point was U+200D ZERO WIDTH JOINER (LB8a)
    bool inNumber = false;                // the units end with NU (NU | SY | IS)* (LB25)
    bool afterNumber = false;             // they end with NU (NU | SY | IS)* (CL | CP)? (LB25)
    bool oddRegionalIndicators = false;   // they end with an odd number of RI (LB30a)
    bool wideCloseParenthesis = false;    // the last is CP of East Asian width F, W or H (LB30)
    bool unassignedPictographic = false;  // the last is Extended_Pictographic and Cn (LB30b)

    auto operator<=>(const Context&) const = default;
};

// What the rules read of the code point judged: its class as the data gives it, and the flags
// that InputOf looks up for a few classes.
struct Input {
    C given;
    bool second = false;        // OP, CP: of East Asian width F, W or H; SA: a mark
    bool pictographic = false;  // Extended_Pictographic and unassigned
};

// LB1: the classes that the rules leave to a tailoring, resolved as the rules resolve them
// without one.
C ResolvedClass(Input in) {
    switch (in.given) {
        case C::AI:
        case C::SG:
        case C::XX:
            return C::AL;
        case C::SA:
            return in.second ? C::CM : C::AL;
        case C::CJ:
            return C::NS;
        default:
            return in.given;
    }
}

// LB4 to LB8a, the rules of hard breaks, spaces and joiners, which come before the marks are
// joined to their characters; no answer (the third value) when none of them applies.
enum class Verdict { Break, Keep, Open };

Verdict HardBreakOrSpaceRules(const Context& s, C next) {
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
Verdict PunctuationRules(const Context& s, C next) {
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
    if (In(next, Set({C::BA, C::HY, C::NS})) || prev == C::BB || s.hebrewThenHyphen ||
        (prev == C::SY && next == C::HL)) {
        return Verdict::Keep;  // LB21, LB21a, LB21b
    }
    return Verdict::Open;
}

// LB22 to LB25: letters, digits and the signs around numbers.
bool KeptByWordRules(const Context& s, C next) {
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
bool KeptBySyllableAndEmojiRules(const Context& s, C next, Input in) {
    const C prev = s.previous;
    constexpr Classes Jamo = Set({C::JL, C::JV, C::JT, C::H2, C::H3});
    constexpr Classes Words = Set({C::AL, C::HL, C::NU});
    return (prev == C::JL && In(next, Set({C::JL, C::JV, C::H2, C::H3}))) ||  // LB26
           (In(prev, Set({C::JV, C::H2})) && In(next, Set({C::JV, C::JT}))) ||
           (In(prev, Set({C::JT, C::H3})) && next == C::JT) || (In(prev, Jamo) && next == C::PO) ||
           (prev == C::PR && In(next, Jamo)) ||                 // LB27
           (In(prev, Letters) && In(next, Letters)) ||          // LB28
           (prev == C::IS && In(next, Letters)) ||              // LB29
           (In(prev, Words) && next == C::OP && !in.second) ||  // LB30
           (prev == C::CP && !s.wideCloseParenthesis && In(next, Words)) ||
           (prev == C::RI && next == C::RI && s.oddRegionalIndicators) ||   // LB30a
           (next == C::EM && (prev == C::EB || s.unassignedPictographic));  // LB30b
}

bool BreakBetweenUnits(const Context& s, C next, Input in) {
    if (const Verdict v = HardBreakOrSpaceRules(s, next); v != Verdict::Open) {
        return v == Verdict::Break;
    }
    if (const Verdict v = PunctuationRules(s, next); v != Verdict::Open) {
        return v == Verdict::Break;
    }
    return !KeptByWordRules(s, next) && !KeptBySyllableAndEmojiRules(s, next, in);  // LB31
}

// What the rules remember of a unit of class `next` that starts with the code point `in`.
void Remember(Context& s, C next, Input in) {
    const bool closesNumber = s.inNumber && In(next, Set({C::CL, C::CP}));
    s.inNumber = next == C::NU || (s.inNumber && In(next, Set({C::NU, C::SY, C::IS})));
    s.afterNumber = s.inNumber || closesNumber;
    s.oddRegionalIndicators = next == C::RI && !s.oddRegionalIndicators;
    s.hebrewThenHyphen = s.previous == C::HL && In(next, Set({C::HY, C::BA}));
    s.wideCloseParenthesis = next == C::CP && in.second;
    s.unassignedPictographic = in.pictographic;
    s.previous = next;
    if (next != C::SP) {
        s.beforeSpaces = next;
    }
}

// The verdict on one code point, and what it leaves the context.
struct Judgement {
    bool allowed;
    bool joined;  // the code point went with the unit before it (LB9)
};

Judgement Judge(Context& s, Input in) {
    const C given = ResolvedClass(in);
    const bool mark = In(given, Marks);
    if (mark && s.started && !In(s.previous, Unjoinable)) {
        s.afterJoiner = given == C::ZWJ;  // LB9: the unit goes on
        return {false, true};
    }
    const Input unit = mark ? Input{C::AL} : Input{given, in.second, in.pictographic};  // LB10
    const bool allowed = s.started && BreakBetweenUnits(s, unit.given, unit);           // LB2
    s.started = true;
    s.afterJoiner = given == C::ZWJ;
    Remember(s, unit.given, unit);
    return {allowed, false};
}

std::size_t InputIndex(Input in) {
    return static_cast<std::size_t>(in.given) * line_breaking::InputsPerClass +
           (in.second ? std::size_t{2} : 0) + (in.pictographic ? std::size_t{1} : 0);
}

// Every input that InputOf can give.
std::vector<Input> PossibleInputs() {
    std::vector<Input> inputs;
    for (int given = 0; given <= static_cast<int>(C::ZWJ); ++given) {
        const C c = static_cast<C>(given);
        for (const bool second : {false, true}) {
            for (const bool pictographic : {false, true}) {
                if (!second || In(c, Set({C::OP, C::CP, C::SA}))) {
                    inputs.push_back({c, second, pictographic});
                }
            }
        }
    }
    return inputs;
}

// The automaton of the rules, found by visiting every context that a line can reach from its
// start; a line is then judged one table entry a code point.
std::vector<std::uint16_t> BuildAutomaton() {
    using namespace line_breaking;
    std::vector<std::uint16_t> entries;
    std::map<Context, std::size_t> numbers{{Context{}, 0}};
    std::vector<Context> contexts{Context{}};
    const std::vector<Input> inputs = PossibleInputs();
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        entries.resize(entries.size() + InputCount);
        for (const Input in : inputs) {
            Context after = contexts[i];
            const Judgement j = Judge(after, in);
            const auto [place, added] = numbers.try_emplace(after, contexts.size());
            if (added) {
                contexts.push_back(after);
            }
            const std::size_t row = place->second * InputCount;
            if (row > RowMask) {
                throw std::logic_error("line breaking rules: more contexts than an entry holds");
            }
            entries[i * InputCount + InputIndex(in)] = static_cast<std::uint16_t>(
                row | (j.joined ? Joined : 0u) | (j.allowed ? Allowed : 0u));
        }
    }
    return entries;
}

}  // namespace

const std::uint16_t* line_breaking::Automaton() {
    static const std::vector<std::uint16_t> automaton = BuildAutomaton();
    return automaton.data();
}

std::size_t line_breaking::InputFlags(char32_t c, C given) {
    const bool second = given == C::SA ? unicode::IsNonspacingOrSpacingMark(c)
                        : given == C::OP || given == C::CP
                            ? unicode::IsEastAsianFullwidthWideOrHalfwidth(c)
                            : false;
    const bool pictographic =
        c >= FirstUnassignedPictographic && unicode::IsUnassignedPictographic(c);
    return (second ? std::size_t{2} : 0) + (pictographic ? std::size_t{1} : 0);
}

}  // namespace foldwright

/*
 * Decides where a line may be broken by applying the rules of UAX #14 directly to the whole line.
 * Each code point gets its resolved class, marks are folded into the unit before them, and a judge
 * tests each unit after the first against the rules in order, the first that applies settling the
 * answer. The CJK variant starts from the same flags and clears those that do not stand beside
 * Chinese or Japanese text. Results hold one flag a code point, so an answer about a unit is
 * stored at the index of its first code point.
 */
#include "tests/support/ReferenceLineBreaks.h"

#include <cstddef>
#include <set>

#include "conversion/unicode/EastAsianFullwidthWideOrHalfwidth.h"
#include "conversion/unicode/HanKanaOrBopomofo.h"
#include "conversion/unicode/LineBreakClass.h"
#include "conversion/unicode/NonspacingOrSpacingMark.h"
#include "conversion/unicode/UnassignedPictographic.h"

namespace foldwright::testing {

namespace {

using C = unicode::LineBreakClass;
using Set = std::set<C>;

// LB1.
C Resolved(char32_t c) {
    const C given = unicode::LineBreakClassOf(c);
    if (given == C::AI || given == C::SG || given == C::XX)
        return C::AL;
    // The marks of these scripts must become CM before units are cut, or they would stand as
    // letters of their own instead of joining the base before them.
    if (given == C::SA)
        return unicode::IsNonspacingOrSpacingMark(c) ? C::CM : C::AL;
    if (given == C::CJ)
        return C::NS;
    return given;
}

// A unit: a character and the marks that LB9 joins to it, with the class that LB10 gives a mark
// that none joins.
struct Unit {
    std::size_t first;  // index of its first code point in the line
    C cls;
};

// A joined mark vanishes behind the class of its base, so the rules see both as one. A mark at the
// start of the line, or after a class in `alone`, opens a unit of class AL, which later marks can
// join in turn: a space and two U+0301 give two units, SP and AL.
std::vector<Unit> UnitsOf(const std::u32string& line, std::vector<bool>& joined) {
    std::vector<Unit> units;
    joined.assign(line.size(), false);
    const Set marks{C::CM, C::ZWJ};
    const Set alone{C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW};
    for (std::size_t i = 0; i < line.size(); ++i) {
        const C cls = Resolved(line[i]);
        if (marks.contains(cls) && !units.empty() && !alone.contains(units.back().cls)) {
            joined[i] = true;
            continue;
        }
        units.push_back({i, marks.contains(cls) ? C::AL : cls});
    }
    return units;
}

// Holds references, so the line and its units must outlive it. Positions are unit indexes, not
// code point indexes; codeOf gives the base character of a unit.
struct Judge {
    const std::u32string& line;
    const std::vector<Unit>& units;

    C at(std::size_t k) const { return units[k].cls; }
    char32_t codeOf(std::size_t k) const { return line[units[k].first]; }
    bool is(std::size_t k, const Set& set) const { return set.contains(at(k)); }

    // The unit before the spaces that end just before unit k, or none.
    bool beforeSpacesIs(std::size_t k, const Set& set) const {
        // With no spaces before unit k the walk stops at once and unit k - 1 itself is tested.
        // Spaces that reach back to the start of the line give false.
        std::size_t j = k;
        while (j > 0 && at(j - 1) == C::SP)
            --j;
        return j > 0 && is(j - 1, set);
    }

    // NU (NU | SY | IS)* ends at unit k - 1 (and before it, with `closed`, one CL or CP).
    bool numberEndsBefore(std::size_t k, bool closed) const {
        // For the classes NU NU IS CP with k = 4 and `closed`, CP is stepped over to j = 3 and IS
        // to j = 2, where unit 1 is NU: true. Without `closed` the CP stops the search and the
        // answer is false.
        std::size_t j = k;
        if (closed && j > 0 && is(j - 1, {C::CL, C::CP}))
            --j;
        while (j > 0 && is(j - 1, {C::SY, C::IS}))
            --j;
        for (; j > 0 && is(j - 1, {C::NU, C::SY, C::IS}); --j) {
            if (at(j - 1) == C::NU)
                return true;
        }
        return false;
    }

    // An odd number of RI ends at unit k - 1.
    bool oddRegionalIndicatorsBefore(std::size_t k) const {
        std::size_t count = 0;
        for (std::size_t j = k; j > 0 && at(j - 1) == C::RI; --j)
            ++count;
        return count % 2 == 1;
    }

    bool wide(std::size_t k) const {
        return unicode::IsEastAsianFullwidthWideOrHalfwidth(codeOf(k));
    }

    // Whether a break comes before unit k (k > 0), the rules in their order.
    bool breakBefore(std::size_t k) const {
        // Each return shuts out the rules below it, so moving a test changes the answers even
        // where its own condition stays the same.
        const C a = at(k - 1);
        const C b = at(k);
        const Set letters{C::AL, C::HL};
        if (a == C::BK || a == C::LF || a == C::NL)
            return true;  // LB4, LB5
        if (a == C::CR)
            return b != C::LF;
        if (Set{C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW}.contains(b))
            return false;  // LB6, LB7
        if (beforeSpacesIs(k, {C::ZW}) || a == C::ZW)
            return true;  // LB8
        // A joined U+200D is hidden in the class of its base, so the code point just before this
        // unit is read from the line itself.
        if (line[units[k].first - 1] == U'\u200D')
            return false;  // LB8a
        if (a == C::WJ || b == C::WJ || a == C::GL)
            return false;  // LB11, LB12
        if (b == C::GL && !Set{C::SP, C::BA, C::HY}.contains(a))
            return false;  // LB12a
        if (Set{C::CL, C::CP, C::EX, C::IS, C::SY}.contains(b))
            return false;  // LB13
        if (a == C::OP || beforeSpacesIs(k, {C::OP}))
            return false;  // LB14
        if (b == C::OP && (a == C::QU || beforeSpacesIs(k, {C::QU})))
            return false;  // LB15
        if (b == C::NS && (is(k - 1, {C::CL, C::CP}) || beforeSpacesIs(k, {C::CL, C::CP})))
            return false;  // LB16
        if (b == C::B2 && (a == C::B2 || beforeSpacesIs(k, {C::B2})))
            return false;  // LB17
        // This must follow the rules that look back through spaces. Placed earlier, it would allow
        // a break between an opening bracket and the text after its spaces.
        if (a == C::SP)
            return true;  // LB18
        if (a == C::QU || b == C::QU)
            return false;  // LB19
        if (a == C::CB || b == C::CB)
            return true;  // LB20
        if (Set{C::BA, C::HY, C::NS}.contains(b) || a == C::BB)
            return false;  // LB21
        if (k >= 2 && at(k - 2) == C::HL && (a == C::HY || a == C::BA))
            return false;  // LB21a
        if (a == C::SY && b == C::HL)
            return false;  // LB21b
        if (b == C::IN)
            return false;  // LB22
        if ((letters.contains(a) && b == C::NU) || (a == C::NU && letters.contains(b)))
            return false;  // LB23
        const Set ideographic{C::ID, C::EB, C::EM};
        if ((a == C::PR && ideographic.contains(b)) || (ideographic.contains(a) && b == C::PO))
            return false;  // LB23a
        const Set affixes{C::PR, C::PO};
        if ((affixes.contains(a) && letters.contains(b)) ||
            (letters.contains(a) && affixes.contains(b)))
            return false;  // LB24
        if (affixes.contains(a) && (b == C::NU || b == C::OP || b == C::HY))
            return false;  // LB25: (PR | PO) × (OP | HY)? NU, the digit not awaited
        if ((a == C::OP || a == C::HY) && b == C::NU)
            return false;
        if (b == C::NU && numberEndsBefore(k, false))
            return false;
        // A closing bracket may stand between the number and the affix here, which keeps "12)%"
        // whole.
        if (affixes.contains(b) && numberEndsBefore(k, true))
            return false;
        if ((a == C::JL && Set{C::JL, C::JV, C::H2, C::H3}.contains(b)) ||
            (Set{C::JV, C::H2}.contains(a) && Set{C::JV, C::JT}.contains(b)) ||
            (Set{C::JT, C::H3}.contains(a) && b == C::JT))
            return false;  // LB26
        const Set jamo{C::JL, C::JV, C::JT, C::H2, C::H3};
        if ((jamo.contains(a) && b == C::PO) || (a == C::PR && jamo.contains(b)))
            return false;  // LB27
        if (letters.contains(a) && letters.contains(b))
            return false;  // LB28
        if (a == C::IS && letters.contains(b))
            return false;  // LB29
        const Set words{C::AL, C::HL, C::NU};
        // Wide brackets are excepted, so a letter followed by a fullwidth opening bracket falls
        // through to the break at the end.
        if ((words.contains(a) && b == C::OP && !wide(k)) ||
            (a == C::CP && !wide(k - 1) && words.contains(b)))
            return false;  // LB30
        // Regional indicators stay together in pairs: in a run of four, the counts before its
        // second, third and fourth are 1, 2 and 3, so the break falls before the third alone.
        if (a == C::RI && b == C::RI && oddRegionalIndicatorsBefore(k))
            return false;  // LB30a
        if (b == C::EM && (a == C::EB || unicode::IsUnassignedPictographic(codeOf(k - 1))))
            return false;  // LB30b
        return true;       // LB31
    }
};

bool Cjk(char32_t c) {
    return unicode::IsHanKanaOrBopomofo(c) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

// The flags of the first code point and of each joined mark stay false, as neither starts a unit
// after the first.
std::vector<bool> ReferenceLineBreaks(const std::u32string& line) {
    std::vector<bool> joined;
    const std::vector<Unit> units = UnitsOf(line, joined);
    std::vector<bool> breaks(line.size(), false);
    const Judge judge{line, units};
    for (std::size_t k = 1; k < units.size(); ++k)
        breaks[units[k].first] = judge.breakBefore(k);
    return breaks;
}

std::vector<bool> ReferenceCjkBreaks(const std::u32string& line) {
    std::vector<bool> joined;
    const std::vector<Unit> units = UnitsOf(line, joined);
    std::vector<bool> breaks = ReferenceLineBreaks(line);
    for (std::size_t k = 1; k < units.size(); ++k) {
        // Both neighbours are judged by their base character, so a mark on a Han character does
        // not hide it.
        const char32_t before = line[units[k - 1].first];
        const char32_t here = line[units[k].first];
        const std::size_t i = units[k].first;
        // A flag can be cleared here but not set, so the result is a subset of what the rules
        // allow.
        breaks[i] =
            breaks[i] && before != U' ' && (Cjk(before) || Cjk(here) || before == U'\u200B');
    }
    return breaks;
}

}  // namespace foldwright::testing

#pragma once

#include <memory>

#include "conversion/wrapping/LineBreakRules.h"
#include "conversion/wrapping/TextMeasure.h"

namespace foldwright {

// Places where a line may break other than at a blank, found as a line streams through: a break
// there drops nothing (the blank's break drops the blank). WrapMeasured resets it at the start
// of every source line and then gives it every code point of the line in order, the blanks,
// the prefix and the marks inside clusters included, a stray byte as U+FFFD; it takes the
// answer only for the first code point of a grapheme cluster (of a character, when characters
// are counted), and never for the first one of a line's text. It must find none in a line of
// printable ASCII alone, which the fast path may wrap without it (WrapInPlainStretches).
class BreakOpportunities {
public:
    virtual ~BreakOpportunities() = default;
    BreakOpportunities() = default;
    BreakOpportunities(const BreakOpportunities&) = delete;
    BreakOpportunities& operator=(const BreakOpportunities&) = delete;

    virtual void startLine() = 0;
    // Whether the line may break before `c`, the next code point.
    virtual bool breakBefore(char32_t c) = 0;
    // The state of the line breaking rules when this finder's answers are CjkBreakBefore's with
    // it, so that a run of text may be judged without a call a code point (CjkBreakRun); null
    // for any other finder.
    virtual LineBreakState* cjkBreakState() { return nullptr; }
};

// The finder that `measure` asks for, or null when breaks come from blanks alone.
std::unique_ptr<BreakOpportunities> BreakOpportunitiesFor(const TextMeasure& measure);

}  // namespace foldwright

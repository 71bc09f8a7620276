#include "conversion/wrapping/BreakOpportunities.h"

#include "conversion/wrapping/CjkBreaks.h"
#include "conversion/wrapping/LineBreakRules.h"

namespace foldwright {

namespace {

// The breaks of Chinese and Japanese text (CjkBreakBefore), each line judged afresh.
class CjkBreakFinder final : public BreakOpportunities {
public:
    void startLine() override { state_ = LineBreakState{}; }
    bool breakBefore(char32_t c) override { return CjkBreakBefore(state_, c); }
    LineBreakState* cjkBreakState() override { return &state_; }

private:
    LineBreakState state_;
};

}  // namespace

std::unique_ptr<BreakOpportunities> BreakOpportunitiesFor(const TextMeasure& measure) {
    if (measure.cjkBreaks) {
        return std::make_unique<CjkBreakFinder>();
    }
    return nullptr;
}

}  // namespace foldwright

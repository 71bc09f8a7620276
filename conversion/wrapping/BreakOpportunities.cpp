#include "conversion/wrapping/BreakOpportunities.h"

namespace foldwright {

std::unique_ptr<BreakOpportunities> BreakOpportunitiesFor(const TextMeasure& measure) {
    // The breaks between Chinese and Japanese characters come here, when their finder is in.
    (void)measure;
    return nullptr;
}

}  // namespace foldwright

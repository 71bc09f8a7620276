#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/TextMeasure.h"
#include "tests/support/ReferenceWrap.h"

namespace foldwright::testing {

// For each code point of a line (a stray byte as U+FFFD), whether the line may break before it
// dropping nothing: the model of a BreakOpportunities.
using ReferenceBreaks = std::function<std::vector<bool>(const std::u32string& line)>;

// The wrapping rules with the text measured as `measure` says, applied literally to a whole
// source in memory, as a model for WrapMeasured: each line cut into units (characters, or
// grapheme clusters found by the rules of UAX #29 read as they are written, each looking back
// as far as it needs), each piece measured from its start, and every place to break tried. With
// the default measure it is ReferenceWrap. With cjkBreaks and no `breaks`, the breaks are those
// of ReferenceCjkBreaks.
ReferenceResult ReferenceMeasuredWrap(std::string_view source, int width,
                                      const TextMeasure& measure,
                                      LineEnding ending = LineEnding::CrLf,
                                      const ReferenceBreaks& breaks = {});

// The grapheme clusters of a text of code points, as the index of the first code point of each.
std::vector<std::size_t> ReferenceClusterStarts(const std::u32string& text);

}  // namespace foldwright::testing

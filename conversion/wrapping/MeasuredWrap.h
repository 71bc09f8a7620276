#pragma once

#include <cstddef>

#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/BreakOpportunities.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace foldwright {

// How much WrapMeasured holds back at most while a cut is still open: the bytes and units after
// the last place where the line may break. Text that fits in the width but goes on past these
// (a megabyte of zero-width characters) gives up that place, which no display would show
// anyway, so that memory stays bounded; a grapheme cluster longer than `clusterBytes` passes
// through as it comes, still counted.
struct MeasuredLimits {
    std::size_t heldBytes = std::size_t{1} << 20;
    std::size_t heldUnits = std::size_t{1} << 16;
    std::size_t clusterBytes = std::size_t{1} << 16;
};

// WrapLines with the text measured as `measure` says, one unit at a time: a character, or in
// columns a grapheme cluster (UAX #29), a stray byte a unit of width 1. A line wider than
// `width` is cut after the rightmost unit whose text fits, where the next unit is a blank (which
// is dropped) or `breaks` finds a break (which drops nothing); with none, the piece runs whole
// to the next such place, counted overlong. Blanks and breaks inside a line's first prefix are
// none; the prefix, when not wider than half the width, starts every continuation line and
// counts toward its width. A tab advances to the next multiple of the tab width from the start
// of the written line. `breaks` may be null.
WrapResult WrapMeasured(TextReader& source, TextWriter& destination, LineWidth width,
                        const TextMeasure& measure, BreakOpportunities* breaks,
                        const MeasuredLimits& limits = {});

}  // namespace foldwright

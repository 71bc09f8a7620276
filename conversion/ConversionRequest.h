#pragma once

#include "conversion/files/FileName.h"
#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"

namespace foldwright {

// A width below this needs the user's confirmation.
inline constexpr LineWidth SuggestedMinimumWidth = 20;

// What a front end asks the core to convert, in the core's own terms: how it got the request
// from its user (captions, a width text, a command line, a question) is the front end's matter.
struct ConversionRequest {
    FileName source;
    FileName destination;
    LineWidth width = 70;
    LineEnding lineEnding = LineEnding::CrLf;
    // How the width is counted and where lines may break; the defaults as the window has it.
    TextMeasure measure{};
    // The user said yes to a width below SuggestedMinimumWidth; without that, such a width is
    // refused.
    bool narrowWidthConfirmed = false;
    // The source is converted onto itself: `destination` names the same file, and is written
    // only by a new copy that replaces it; a file that would have to be written where it stands
    // (so destroying what is still to be read) is refused, and one that needs no change is left
    // as it is.
    bool inPlace = false;
    // The written lines end as the source's first line does, found in its first block;
    // `lineEnding` where that holds no line end.
    bool lineEndingFromSource = false;
};

}  // namespace foldwright

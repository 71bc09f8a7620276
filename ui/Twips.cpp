/*
 * Converts between twips and pixels by the ratio of pixelsPerInch to TwipsPerInch, rounding only
 * towards pixels.
 */
#include "ui/Twips.h"

#include <cmath>

namespace foldwright::ui {

int TwipsToPixels(double twips, int pixelsPerInch) {
    // At 96 per inch, 22.5 twips are 1.5 pixels; ceil(1.5 - 0.5) gives 1, so the half goes down.
    return static_cast<int>(std::ceil(twips * pixelsPerInch / TwipsPerInch - 0.5));
}

double PixelsToTwips(int pixels, int pixelsPerInch) {
    return static_cast<double>(pixels) * TwipsPerInch / pixelsPerInch;
}

}  // namespace foldwright::ui

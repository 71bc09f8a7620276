#include "ui/qt/Twips.h"

#include <cmath>

namespace foldwright::ui {

int TwipsToPixels(double twips) {
    return static_cast<int>(std::ceil(twips / TwipsPerPixel - 0.5));
}

double PixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * TwipsPerPixel;
}

QRect TwipsToPixels(const TwipsRect& rect) {
    return {TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
            TwipsToPixels(rect.height)};
}

}  // namespace foldwright::ui

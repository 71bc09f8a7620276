/*
 * Rounds the four values separately, so a right edge may differ by a pixel from rounding left plus
 * width.
 */
#include "ui/qt/Twips.h"

namespace foldwright::ui {

QRect TwipsToPixels(const TwipsRect& rect) {
    return {TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
            TwipsToPixels(rect.height)};
}

}  // namespace foldwright::ui

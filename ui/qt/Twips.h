#pragma once

#include <QRect>

#include "ui/Twips.h"

namespace foldwright::ui {

// The widget geometry of a design rectangle, in Qt's device-independent pixels: fifteen twips
// to the pixel, since Qt itself scales those pixels up for denser screens.
QRect TwipsToPixels(const TwipsRect& rect);

}  // namespace foldwright::ui

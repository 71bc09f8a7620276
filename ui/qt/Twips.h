#pragma once

#include <QRect>

namespace foldwright::ui {

// The window is designed in twips. Fifteen of them make one device-independent pixel; Qt itself
// scales those pixels up for denser screens.
inline constexpr int TwipsPerPixel = 15;

// A rectangle of the design: left, top, width and height in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// The whole pixel nearest to a position or length in twips. Half a pixel goes down (towards
// minus infinity), so equal differences land alike on both sides of zero.
int TwipsToPixels(double twips);

// A pixel position or length in twips.
double PixelsToTwips(int pixels);

// The widget geometry of a design rectangle.
QRect TwipsToPixels(const TwipsRect& rect);

}  // namespace foldwright::ui

#pragma once

namespace foldwright::ui {

// The window is designed in twips, 1/1440 inch.
inline constexpr int TwipsPerInch = 1440;
// The density at which fifteen twips make one pixel, and the one that Qt's device-independent
// pixels stand for.
inline constexpr int StandardPixelsPerInch = 96;
inline constexpr int TwipsPerPixel = TwipsPerInch / StandardPixelsPerInch;

// A rectangle of the design: left, top, width and height in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// The whole pixel nearest to a position or length in twips on a screen of `pixelsPerInch`.
// Half a pixel goes down (towards minus infinity), so equal differences land alike on both
// sides of zero.
int TwipsToPixels(double twips, int pixelsPerInch = StandardPixelsPerInch);

// A pixel position or length in twips on a screen of `pixelsPerInch`.
double PixelsToTwips(int pixels, int pixelsPerInch = StandardPixelsPerInch);

}  // namespace foldwright::ui

#pragma once

namespace foldwright::ui {

struct TwipsSize {
    double width;
    double height;
};

struct TwipsPosition {
    double left;
    double top;
};

// Where the top-left corner of a window of outer size `window` goes so that the window stands
// in the middle of a screen of size `screen`. Real arithmetic throughout: an odd difference
// gives half a twip, and a window larger than the screen gets a negative position, unclamped.
constexpr TwipsPosition CentredPosition(TwipsSize screen, TwipsSize window) {
    return {(screen.width - window.width) / 2, (screen.height - window.height) / 2};
}

}  // namespace foldwright::ui

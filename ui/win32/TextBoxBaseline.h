#pragma once

#include <windows.h>

namespace foldwright::ui {

// Lowers the text of the one-line text box `textBox` until it stands on the baseline of the
// text of `label`, which uses the same font: a box's text sits just inside its top edge, and a
// box taller than its text (the design's 360 twips at 144 dpi and more) would otherwise show it
// above the label's. The strip above the text becomes part of the box's frame, painted in the
// box's background and answering clicks as the box does. A box that is not lower than the
// label's text stays as it is.
void AlignTextWithLabel(HWND textBox, HWND label);

}  // namespace foldwright::ui

#pragma once

#include <windows.h>

#include <string>

namespace foldwright::ui {

// Sets a label's caption and sizes the label to it: the caption stands on one line, the label
// keeps its left edge, top and height and takes the width of the caption in the label's font.
// What reaches past the window's right edge is cut off there.
void SetLabelCaption(HWND label, const std::wstring& caption);

// The width in pixels of `text` on one line in the font of `control`.
int TextWidth(HWND control, const std::wstring& text);

}  // namespace foldwright::ui

#pragma once

#include <windows.h>

#include <string>

#include "ui/Design.h"

namespace foldwright::ui {

// A path label keeps the whole path as its text, which the commands read and screen readers
// are given, and keeps sizing itself to it; where the path reaches past the room the window
// gives it (PathRoom), it draws it elided in the middle as DT_PATH_ELLIPSIS does, the file
// name whole, and shows the whole path as a tooltip. A path that fits draws as any label.
void DrawElidedWhereLong(HWND label, ControlId id);

// Sets the caption of a path label (SetLabelCaption) and its tooltip.
void SetPathCaption(HWND label, const std::wstring& path);

// What the label draws, and its tooltip, empty for none.
std::wstring ShownPath(HWND label);
std::wstring PathToolTip(HWND label);

}  // namespace foldwright::ui

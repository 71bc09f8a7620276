#pragma once

#include "ui/ApplicationText.h"

namespace foldwright::ui {

// The reverse-DNS name under which the desktop knows the program: its desktop entry, its icon
// and its AppStream metadata all carry it.
extern const char ApplicationId[];

// Tells Qt and the desktop who the running program is. Call it on the running QApplication
// before the first window is created.
void SetApplicationIdentity();

}  // namespace foldwright::ui

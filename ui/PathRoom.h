#pragma once

#include "ui/Design.h"

namespace foldwright::ui {

// How wide, in twips, a path label may draw its path: from its left edge to the window's right
// edge, less the margin that the buttons keep on the left. A longer path is shown elided in
// the middle, its file name kept whole where it fits, so that the part a user checks is seen.
constexpr double PathRoom(ControlId label) {
    return ClientArea.width - Control(label).place.left - Control(ControlId::cmdSource).place.left;
}

}  // namespace foldwright::ui

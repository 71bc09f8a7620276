#pragma once

#include <ostream>

namespace foldwright::testing {

// The window's controls as the design's table gives them, in twips (15 to a pixel at 96 dots
// per inch), in the order of their tab index. Each toolkit's window is held against these
// figures, not against the table that the window is built from.
enum class DesignedKind { CommandButton, Label, TextBox };

struct DesignedControl {
    const char* name;
    DesignedKind kind;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
};

inline void PrintTo(const DesignedControl& c, std::ostream* os) {
    *os << c.name;
}

inline constexpr DesignedControl DesignedControls[] = {
    {"cmdSource", DesignedKind::CommandButton, "Select source file", 120, 120, 1695, 375},
    {"cmdSave", DesignedKind::CommandButton, "Set save file", 120, 600, 1695, 375},
    {"lblSource", DesignedKind::Label, "(None)", 1920, 180, 570, 240},
    {"lblSave", DesignedKind::Label, "(None)", 1920, 660, 570, 240},
    {"cmdConvert", DesignedKind::CommandButton, "Convert file", 1620, 1800, 1455, 375},
    {"Label2", DesignedKind::Label, "Line width (in characters):", 1920, 1200, 2235, 240},
    {"txtLW", DesignedKind::TextBox, "70", 4200, 1140, 315, 360},
    {"cmdAbout", DesignedKind::CommandButton, "About", 3360, 1800, 1455, 375},
};

}  // namespace foldwright::testing

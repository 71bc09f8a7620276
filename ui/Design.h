#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

#include "ui/ApplicationText.h"
#include "ui/Centring.h"
#include "ui/Twips.h"

namespace foldwright::ui {

// The design of the window `frmMain`, which every renderer of it follows: its caption, its
// client area, its font and its controls with their places. Each toolkit's window creates the
// controls from this table; nothing of the design stands anywhere else.

inline constexpr std::string_view WindowName = "frmMain";
inline constexpr std::string_view WindowCaption = "Foldwright";
inline constexpr TwipsSize ClientArea{6495, 2280};

struct FontDesign {
    std::string_view face;
    double points;
    int weight;  // 400 is regular
    bool italic;
    bool underline;
    bool strikeOut;
    int characterSet;  // 0 is ANSI
};

inline constexpr FontDesign WindowFont{"Arial", 9.75, 400, false, false, false, 0};

enum class ControlKind {
    CommandButton,  // takes the focus; Enter or Space presses it; never a default button
    Label,          // sizes itself to its one-line caption, transparent, never takes the focus
    TextBox,        // one line, takes the focus
};

// The controls' identities, in the order of their tab index: each is its control's place in
// `Controls`. A window finds its controls, and dispatches their events, by these.
enum class ControlId : std::size_t {
    cmdSource,
    cmdSave,
    lblSource,
    lblSave,
    cmdConvert,
    Label2,
    txtLW,
    cmdAbout,
};

struct ControlDesign {
    std::string_view name;
    ControlKind kind;
    std::string_view caption;  // a label's or button's caption, a text box's text
    TwipsRect place;           // a label's width is that of its first caption
    int maxLength;             // of a text box; 0 sets no limit
};

// The controls in the order of their tab index, which is the order they are created in. The
// labels hold their places in it but never take the focus.
inline constexpr ControlDesign Controls[] = {
    {"cmdSource", ControlKind::CommandButton, "Select source file", {120, 120, 1695, 375}, 0},
    {"cmdSave", ControlKind::CommandButton, "Set save file", {120, 600, 1695, 375}, 0},
    {"lblSource", ControlKind::Label, NoFileMarker, {1920, 180, 570, 240}, 0},
    {"lblSave", ControlKind::Label, NoFileMarker, {1920, 660, 570, 240}, 0},
    {"cmdConvert", ControlKind::CommandButton, "Convert file", {1620, 1800, 1455, 375}, 0},
    {"Label2", ControlKind::Label, "Line width (in characters):", {1920, 1200, 2235, 240}, 0},
    {"txtLW", ControlKind::TextBox, "70", {4200, 1140, 315, 360}, 2},
    {"cmdAbout", ControlKind::CommandButton, "About", {3360, 1800, 1455, 375}, 0},
};

static_assert(std::size(Controls) == static_cast<std::size_t>(ControlId::cmdAbout) + 1,
              "one identity for each control of the design");

// The design of the control `id`.
constexpr const ControlDesign& Control(ControlId id) {
    return Controls[static_cast<std::size_t>(id)];
}

// Each path label shows the file that the button beside it chooses.
struct PathChoice {
    ControlId button;
    ControlId label;
};
inline constexpr PathChoice PathChoices[] = {
    {ControlId::cmdSource, ControlId::lblSource},
    {ControlId::cmdSave, ControlId::lblSave},
};

// The label in front of a text box, on whose baseline the box's text stands.
struct BoxCaption {
    ControlId label;
    ControlId textBox;
};
inline constexpr BoxCaption BoxCaptions[] = {
    {ControlId::Label2, ControlId::txtLW},
};

// The identity of a row of `Controls`.
constexpr ControlId IdOf(const ControlDesign& design) {
    return static_cast<ControlId>(&design - Controls);
}

}  // namespace foldwright::ui

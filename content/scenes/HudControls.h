#pragma once
// The HUD's controls the player may place, each with its home place (where the HUD builds it,
// Hud.cpp and content/player build them from here) and its look in the layout editor's picture,
// and the fixed parts of the HUD they keep clear of, for each mode. Places are in the safe
// area's canvas units, as the HUD builds them.
#include "content/scenes/UiKit.h"
#include "game/layout/LayoutRules.h"

#include <vector>

namespace content {

struct HudControl {
    enum Kind { Round, Box, Stick, Picture }; // Picture: the icon is the whole control (the run field)
    const char* name;
    HomePlace home;
    Kind kind;
    glm::vec4 color;
    const char* icon;    // drawn in the editor; nullptr: the caption
    const char* caption; // a term of the localisation table, or the text itself
};

struct HudZone {
    enum Look { Panel, Dot, Toolbar }; // the editor's own buttons stand on the toolbar zones
    const char* name;
    HomePlace place;
    Look look;
    const char* caption; // a term of the localisation table
};

// The game scene's notice bar, on its own canvas: its centre above the safe area's bottom edge and
// its width, canvas units (between the joystick and the buttons).
inline constexpr float kGameNoticeCentreY = 70.0f, kGameNoticeWidth = 640.0f, kGameNoticeHeight = 100.0f;

const std::vector<HudControl>& hudControls(HudMode mode);
const std::vector<HudZone>& hudZones(HudMode mode);
// The control of that name; the builders place it with place(control.home).
const HudControl& hudControl(HudMode mode, const char* name);
// The rules' view of the mode: names and places.
HudPlan hudPlan(HudMode mode);
ui::Place place(const HomePlace& home);

} // namespace content

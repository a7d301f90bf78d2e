#include "content/scenes/HudControls.h"

#include "content/icons/Icons.h"
#include "platform/ads/HouseBannerAd.h"

#include <cstring>
#include <stdexcept>

namespace content {
namespace {

using glm::vec2;

// Anchored at a corner (or edge point) of the safe area, the pivot there too: the position is
// the margin from that corner.
HomePlace corner(vec2 anchor, vec2 position, vec2 size) { return {anchor, anchor, position, size}; }

const glm::vec4 kWalkButton{1.0f, 1.0f, 1.0f, 0.28f};
const glm::vec4 kPrompt{0.86f, 0.55f, 0.22f, 0.92f};
const glm::vec4 kSteer{0.25f, 0.24f, 0.22f, 0.85f};

HudControl backToMenu() {
    return {"BackToMenu", corner({1, 1}, {0, 0}, vec2(ui::kMinTouch)), HudControl::Box, ui::kButtonDark, icons::kMenu,
            ""};
}

// The walking controls share the lower corners: the joystick (its value is measured from its
// centre, so the pivot stays there) with the run field right above it at the lower left, Jump
// in the corner under the right thumb with Crouch beside it, and the prompts above them.
const std::vector<HudControl>& onFoot() {
    static const std::vector<HudControl> c = {
        {"Joystick", {{0, 0}, {0.5f, 0.5f}, {200, 200}, {320, 320}}, HudControl::Stick, {1, 1, 1, 0.6f}, nullptr, ""},
        {"RunField", corner({0, 0}, {90, 400}, {220, 170}), HudControl::Picture, {1, 1, 1, 0.9f}, icons::kRun, ""},
        {"JumpButton", corner({1, 0}, {0, 0}, vec2(190)), HudControl::Round, kWalkButton, icons::kJump, ""},
        {"CrouchButton", corner({1, 0}, {-230, 0}, vec2(160)), HudControl::Round, kWalkButton, icons::kCrouch, ""},
        {"ControlsButton", corner({0, 1}, {0, 0}, vec2(ui::kMinTouch)), HudControl::Round, kWalkButton, icons::kGear,
         ""},
        {"InteractWithItem", corner({1, 0}, {-20, 230}, vec2(150)), HudControl::Round, {0.25f, 0.55f, 0.60f, 0.92f},
         icons::kInteract, ""},
        {"GetItem", corner({1, 0}, {-235, 230}, vec2(150)), HudControl::Round, kPrompt, icons::kGrab, ""},
        {"EatButton", corner({1, 0}, {-20, 420}, vec2(150)), HudControl::Round, {0.30f, 0.62f, 0.30f, 0.92f},
         icons::kEat, ""},
        backToMenu(),
    };
    return c;
}

// Steering at the lower left, the pedals at the lower right with the engine key above the
// throttle, the exit below the menu button.
const std::vector<HudControl>& atTheWheel() {
    static const std::vector<HudControl> c = {
        {"SteerLeft", corner({0, 0}, {0, 0}, vec2(200)), HudControl::Round, kSteer, nullptr, "◀"},
        {"SteerRight", corner({0, 0}, {240, 0}, vec2(200)), HudControl::Round, kSteer, nullptr, "▶"},
        {"Brake", corner({1, 0}, {-270, 0}, vec2(190)), HudControl::Round, {0.62f, 0.18f, 0.14f, 0.9f}, nullptr,
         "Brake"},
        {"Throttle", corner({1, 0}, {0, 0}, vec2(230)), HudControl::Round, {0.22f, 0.55f, 0.24f, 0.9f}, nullptr,
         "Throttle"},
        {"ExitCar", corner({1, 1}, {0, -184}, vec2(150)), HudControl::Round, {0.3f, 0.3f, 0.34f, 0.9f}, nullptr, "F"},
        {"StartEngine", corner({1, 0}, {-40, 270}, vec2(150)), HudControl::Round, {0.85f, 0.5f, 0.15f, 0.92f},
         nullptr, "I"},
        backToMenu(),
    };
    return c;
}

// What stays where the HUD puts it. Hud.cpp places the odometer, the notification and the
// gauges, SurvivalHud.cpp the meters, AdOffers.cpp the offers, Handling.cpp the aim cursor and
// the game scene the notice bar; the house banner comes from the ad network.
std::vector<HudZone> sharedZones() {
    using platform::HouseBannerAd;
    return {
        {"OdometerPanel", corner({0, 1}, {170, -34}, {340, 76}), HudZone::Panel, "Odometer"},
        {"SurvivalMeters", corner({1, 1}, {-160, 0}, {350, 120}), HudZone::Panel, "LayoutMeters"},
        {"Banner", corner({0.5f, 1}, {0, 0}, {HouseBannerAd::kWidth, HouseBannerAd::kHeight}), HudZone::Toolbar, ""},
        // The notification rests 300 units down and slides in from 155 units higher (103 screen
        // pixels on the smallest window).
        {"AchivWindow", corner({0.5f, 1}, {0, -145}, {980, 255}), HudZone::Toolbar, ""},
        // The drop-ad button and the countdown window under it.
        {"AdOffers", corner({0, 1}, {0, -160}, {360, 258}), HudZone::Panel, "LayoutAdOffers"},
        {"AimCursor", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}}, HudZone::Dot, ""},
        {"Notice", {{0.5f, 0}, {0.5f, 0.5f}, {0, kGameNoticeCentreY}, {kGameNoticeWidth, kGameNoticeHeight}}, HudZone::Panel,
         "LayoutNotices"},
    };
}

const std::vector<HudZone>& zonesOnFoot() {
    static const std::vector<HudZone> z = sharedZones();
    return z;
}

const std::vector<HudZone>& zonesAtTheWheel() {
    static const std::vector<HudZone> z = [] {
        std::vector<HudZone> out = sharedZones();
        // The fuel gauge and the dashboard above it.
        out.push_back({"Gauges", corner({0.5f, 0}, {0, 170}, {540, 162}), HudZone::Panel, "LayoutGauges"});
        return out;
    }();
    return z;
}

} // namespace

const std::vector<HudControl>& hudControls(HudMode mode) { return mode == HudMode::OnFoot ? onFoot() : atTheWheel(); }

const std::vector<HudZone>& hudZones(HudMode mode) {
    return mode == HudMode::OnFoot ? zonesOnFoot() : zonesAtTheWheel();
}

const HudControl& hudControl(HudMode mode, const char* name) {
    for (const HudControl& c : hudControls(mode))
        if (std::strcmp(c.name, name) == 0) return c;
    throw std::logic_error(std::string("no HUD control ") + name);
}

HudPlan hudPlan(HudMode mode) {
    HudPlan plan;
    for (const HudControl& c : hudControls(mode)) plan.controls.push_back({c.name, c.home});
    for (const HudZone& z : hudZones(mode)) plan.zones.push_back({z.name, z.place});
    return plan;
}

ui::Place place(const HomePlace& home) { return {home.anchor, home.anchor, home.pivot, home.position, home.size}; }

} // namespace content

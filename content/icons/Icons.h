#pragma once
// The game's icons by name: small PNGs of our own (drawn by roadside_icon_maker, the found-car
// pictures rendered by the art preview), shipped in a folder "icons" next to the executable and
// loaded on first use. An Image shows one through its sprite:
//   image->sprite = content::icons::get(content::icons::kJump);
#include "engine/ui/Sprite.h"

#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace content::icons {

// On-screen controls
inline constexpr const char* kRun = "run";               // the run field (286x221, the field's shape)
inline constexpr const char* kJump = "jump";
inline constexpr const char* kCrouch = "crouch";
inline constexpr const char* kCrouchOn = "crouch_on";    // the crouch button while crouched: a lit disc
inline constexpr const char* kGear = "gear";             // settings
inline constexpr const char* kMenu = "menu";             // back to the menu
// Object handling: the aim cursor's three states and the command buttons
inline constexpr const char* kAimDot = "aim_dot";
inline constexpr const char* kAimGrab = "aim_grab";         // an open hand: can grab
inline constexpr const char* kAimInteract = "aim_interact"; // a pointing hand: can interact
inline constexpr const char* kGrab = "grab";
inline constexpr const char* kInteract = "interact";
inline constexpr const char* kEat = "eat";
// The survival meters
inline constexpr const char* kHealth = "health"; // a red heart
inline constexpr const char* kWater = "water";   // a blue drop

// The folder the icons are read from: "icons" beside the running executable.
std::string folder();
// The icon name + ".png" in folder(), read once and kept; null when it is missing (one error
// line per name).
engine::SpriteRef get(const std::string& name);
// The found-car picture of a car model: the icon "car_" + its template name.
engine::SpriteRef car(const std::string& modelName);

// Puts icon `name` over a control in place of its text caption: a child "Icon" filling the
// control at the icon's proportions, which pointers pass through; the control's own texts are
// hidden. Returns the icon's image.
engine::Image* showIcon(engine::GameObject* control, const std::string& name);

} // namespace content::icons

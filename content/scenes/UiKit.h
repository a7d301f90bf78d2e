#pragma once
// Small builders for the game's HUD and menus, in one look: dark rounded panels, warm accents,
// light text. Sizes and positions are canvas units (reference 1920x1080).
//
// Layout rules, so that every screen shape works (20:9 and 19.5:9 phones, 16:9, 4:3 tablets):
// - Build under the canvas's safe area (Canvas::safeArea()), never the canvas root, except for
//   a full-screen backdrop such as the look area.
// - Anchor each panel or control to the safe area's edge or corner it belongs to (`at` with the
//   corner as anchor: the position is then the margin from that corner). The canvas is at least
//   1920x1080 units, the safe area at least 1720x1000: a layout that fits those fits everywhere.
// - Everything a finger presses is at least kMinTouch units both ways; a control may draw
//   smaller than its hit area (sliders, check boxes).
// - Pressable things never overlap each other or anything drawn beside them.
// tests/support/UiLayoutCheck checks all of this from the UI tree; add new screens to its tests.
#include "engine/ui/UiKit.h"

#include <functional>
#include <string>

namespace engine {
class Slider;
class Toggle;
class ToggleGroup;
} // namespace engine

namespace content::ui {

// The shared builders and colours (engine/ui/UiKit.h); what follows is the menus' and HUD's own.
using namespace engine::ui_kit;

inline const glm::vec4 kPanel{0.10f, 0.09f, 0.08f, 0.84f};
// A modal panel's: opaque, so that nothing of the HUD under it shows through its text.
inline const glm::vec4 kModalPanel{0.10f, 0.09f, 0.08f, 1.0f};
inline const glm::vec4 kButtonDark{0.22f, 0.20f, 0.18f, 0.92f};
inline const glm::vec4 kBoxFrame{0.78f, 0.74f, 0.66f, 1.0f};
inline const glm::vec4 kBoxWell{0.13f, 0.12f, 0.11f, 1.0f};

// A rounded panel that takes presses.
engine::Image* panel(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color = kPanel);
// The kit's rounded button with its click, in the menus' text size.
engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       std::function<void()> onClick, glm::vec4 color = kButton, float fontSize = 40.0f);
// A modal panel in the middle of the screen sits this much below it, clear of the ad banner
// at the top centre (its lower edge 184 units below the screen's top).
inline constexpr float kModalDrop = 50.0f;
// Beside a panel's close button: the room a title at the top has, `margin` in from the left.
Place titleBeside(float panelWidth, float left, float margin = 16.0f);
// A panel's close button: a finger-sized ✕ in its top right corner, `margin` in from both edges;
// the pad's B presses it.
engine::Button* closeButton(engine::GameObject* panel, std::function<void()> onClick, float margin = 16.0f);
// A horizontal slider with a thin track, a fill and a round handle, centred in its place; the
// whole place takes presses and drags.
engine::Slider* slider(engine::GameObject* parent, const std::string& name, const Place& p, float min, float max,
                       glm::vec4 fillColor = kAccent);
// A bar filled from the left by its value (0 to 1): a slider without a handle that takes no input.
engine::Slider* progressBar(engine::GameObject* parent, const std::string& name, const Place& p,
                            glm::vec4 fillColor = kAccent);
// A check box (a light frame round a dark well) with a label to its right, at the left of its
// place; the whole place takes presses.
engine::Toggle* toggle(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       engine::ToggleGroup* group = nullptr);

} // namespace content::ui

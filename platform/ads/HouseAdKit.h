#pragma once
// Builders for the house ads' UI: each ad is a canvas of its own above everything else the game
// draws, kept across scene changes. Sizes and positions are canvas units (1920x1080 reference);
// the places, labels and buttons are the shared kit's (engine/ui/UiKit.h).
#include "engine/ui/UiKit.h"

#include <string>

namespace engine {
class Canvas;
class Engine;
} // namespace engine

namespace platform::house_ui {

using namespace engine::ui_kit;

// The full-screen ads: above the HUD, the menus and the game's own pop-ups.
inline constexpr int kSortingOrder = 30000;
// The banner: above the game's HUD and walking controls (orders below 5), under its panels that
// dim the screen (the game-over panel at 9, the pause panel at 10), so it dims with them and
// their dimming takes the presses meant for it.
inline constexpr int kBannerSortingOrder = 5;

inline const glm::vec4 kDim{0.02f, 0.02f, 0.03f, 0.88f};
inline const glm::vec4 kCard{0.12f, 0.10f, 0.09f, 0.97f};
inline const glm::vec4 kMuted{0.78f, 0.74f, 0.68f, 1.0f};
inline const glm::vec4 kBadge{1.0f, 0.86f, 0.32f, 1.0f};
inline const glm::vec4 kBadgeText{0.12f, 0.10f, 0.09f, 1.0f};

// A root canvas at kSortingOrder that survives scene changes.
engine::Canvas* canvas(engine::Engine& engine, const std::string& name);
// A shape that pointers pass through.
engine::Image* shape(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind);
// The round close button of a full-screen ad; the pad's B presses it.
engine::Button* closeButton(engine::GameObject* parent, const Place& p);
// The mark that says this is an ad.
engine::Image* badge(engine::GameObject* parent, const Place& p, const std::string& text);

} // namespace platform::house_ui

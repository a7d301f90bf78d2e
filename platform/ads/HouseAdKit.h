#pragma once
// Builders for the house ads' UI: each ad is a canvas of its own above everything else the game
// draws, kept across scene changes. Sizes and positions are canvas units (1920x1080 reference).
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {
class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Text;
enum class ImageShape;
enum class TextAnchor;
} // namespace engine

namespace platform::house_ui {

// The full-screen ads: above the HUD, the menus and the game's own pop-ups.
inline constexpr int kSortingOrder = 30000;
// The banner: above the game's HUD and walking controls (orders below 5), under its panels that
// dim the screen (the game-over panel at 9, the pause panel at 10), so it dims with them and
// their dimming takes the presses meant for it.
inline constexpr int kBannerSortingOrder = 5;
// The smallest touch target: 9 mm on a 6.5-inch 2400x1080 phone.
inline constexpr float kTouchTarget = 144.0f;

inline const glm::vec4 kDim{0.02f, 0.02f, 0.03f, 0.88f};
inline const glm::vec4 kCard{0.12f, 0.10f, 0.09f, 0.97f};
inline const glm::vec4 kAccent{0.95f, 0.70f, 0.30f, 1.0f};
inline const glm::vec4 kAction{0.86f, 0.55f, 0.22f, 1.0f};
inline const glm::vec4 kText{0.97f, 0.94f, 0.88f, 1.0f};
inline const glm::vec4 kMuted{0.78f, 0.74f, 0.68f, 1.0f};
inline const glm::vec4 kBadge{1.0f, 0.86f, 0.32f, 1.0f};
inline const glm::vec4 kBadgeText{0.12f, 0.10f, 0.09f, 1.0f};

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};
// Anchored at one point of the parent, the pivot there too.
Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// Stretched over the parent with a margin on every side.
Place fill(float margin = 0.0f);

// A root canvas at kSortingOrder that survives scene changes.
engine::Canvas* canvas(engine::Engine& engine, const std::string& name);
engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, const Place& p);
// A shape that pointers pass through.
engine::Image* shape(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind);
engine::Text* label(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                    float fontSize, engine::TextAnchor alignment, glm::vec4 color = kText);
// A rounded button with a centred label.
engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       float fontSize, glm::vec4 color = kAction);
// The round close button of a full-screen ad; the pad's B presses it.
engine::Button* closeButton(engine::GameObject* parent, const Place& p);
// The mark that says this is an ad.
engine::Image* badge(engine::GameObject* parent, const Place& p, const std::string& text);

} // namespace platform::house_ui

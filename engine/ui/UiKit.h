#pragma once
// Builders of UI elements in the game's one look, shared by the game's screens and the house ads:
// places relative to the parent, rectangles, shapes, labels and buttons. Sizes and positions are
// canvas units (reference 1920x1080).
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
enum class ImageShape;
enum class TextAnchor;
} // namespace engine

namespace engine::ui_kit {

inline const glm::vec4 kTextLight{0.97f, 0.94f, 0.88f, 1.0f};
inline const glm::vec4 kAccent{0.95f, 0.70f, 0.30f, 1.0f};
inline const glm::vec4 kButton{0.86f, 0.55f, 0.22f, 1.0f};

// 9 mm on the reference phone (6.5 inches, 2400x1080, about 405 pixels per inch), where the
// canvas matches the screen height and a canvas unit is one screen pixel.
inline constexpr float kMinTouch = 144.0f;

struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};
// Anchored at one point of the parent (0..1 each way), pivot there too.
Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// Stretched over the parent with a margin on every side.
Place fill(float margin = 0.0f);

engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, const Place& p);
// An image of a plain shape (rounded corners of 18 units where it has corners) that takes presses.
engine::Image* image(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind);
engine::Text* label(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                    float fontSize, engine::TextAnchor alignment, glm::vec4 color = kTextLight);
// A rounded button with its label centred in it, 8 units in from the edges.
engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       float fontSize, glm::vec4 color = kButton, std::function<void()> onClick = {});
// A round button with a light ring at its rim and its label centred.
engine::Button* roundButton(engine::GameObject* parent, const std::string& name, const Place& p,
                            const std::string& text, glm::vec4 color, float fontSize = 34.0f,
                            glm::vec4 ringColor = {1.0f, 1.0f, 1.0f, 0.55f});

} // namespace engine::ui_kit

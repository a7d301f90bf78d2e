/*
 * Builds the common pieces of the house ads' screens on top of the shared UI kit: a lasting
 * canvas, decorative shapes, the close button and the ad badge.
 */
#include "platform/ads/HouseAdKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform::house_ui {

engine::Canvas* canvas(engine::Engine& engine, const std::string& name) {
    engine::Canvas* c = engine::Canvas::create(engine, name);
    c->sortingOrder = kSortingOrder;
    c->gameObject().dontDestroyOnLoad();
    return c;
}

engine::Image* shape(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind) {
    engine::Image* img = engine::ui_kit::image(parent, name, p, color, kind);
    // Left on, a decorative shape could catch the presses meant for a button beneath it.
    img->raycastTarget = false;
    return img;
}

engine::Button* closeButton(engine::GameObject* parent, const Place& p) {
    // The sign scales with the button: a height of 100 units gives it 42.
    engine::Button* b = engine::ui_kit::roundButton(parent, "Close", p, "✕", {0.05f, 0.05f, 0.05f, 0.82f},
                                                    p.size.y * 0.42f, {1, 1, 1, 0.7f});
    b->padShortcut = engine::PadButton::B;
    return b;
}

engine::Image* badge(engine::GameObject* parent, const Place& p, const std::string& text) {
    engine::Image* bg = shape(parent, "AdBadge", p, kBadge, engine::ImageShape::RoundedRect);
    bg->cornerRadius = 8.0f;
    // The text follows the badge's height, so a badge 50 units high gets a text size of 31.
    label(&bg->gameObject(), "Text", fill(4.0f), text, p.size.y * 0.62f, engine::TextAnchor::MiddleCenter, kBadgeText);
    return bg;
}

} // namespace platform::house_ui

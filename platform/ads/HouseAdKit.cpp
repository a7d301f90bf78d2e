#include "platform/ads/HouseAdKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform::house_ui {

Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }

Place fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }

engine::Canvas* canvas(engine::Engine& engine, const std::string& name) {
    engine::Canvas* c = engine::Canvas::create(engine, name);
    c->sortingOrder = kSortingOrder;
    c->gameObject().dontDestroyOnLoad();
    return c;
}

engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, const Place& p) {
    engine::RectTransform* r = engine::RectTransform::create(parent->engine(), name, parent);
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.size);
    r->setAnchoredPosition(p.position);
    return r;
}

engine::Image* shape(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind) {
    auto* img = rect(parent, name, p)->gameObject().addComponent<engine::Image>();
    img->shape = kind;
    img->cornerRadius = 18.0f;
    img->color = color;
    img->raycastTarget = false;
    return img;
}

engine::Text* label(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                    float fontSize, engine::TextAnchor alignment, glm::vec4 color) {
    auto* t = rect(parent, name, p)->gameObject().addComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       float fontSize, glm::vec4 color) {
    engine::Image* bg = shape(parent, name, p, color, engine::ImageShape::RoundedRect);
    bg->cornerRadius = 22.0f;
    bg->raycastTarget = true;
    auto* b = bg->gameObject().addComponent<engine::Button>();
    b->targetGraphic = bg;
    label(&bg->gameObject(), "Text", fill(8.0f), text, fontSize, engine::TextAnchor::MiddleCenter);
    return b;
}

engine::Button* closeButton(engine::GameObject* parent, const Place& p) {
    engine::Image* bg = shape(parent, "Close", p, {0.05f, 0.05f, 0.05f, 0.82f}, engine::ImageShape::Circle);
    bg->raycastTarget = true;
    auto* b = bg->gameObject().addComponent<engine::Button>();
    b->targetGraphic = bg;
    b->padShortcut = engine::PadButton::B;
    auto* ring = shape(&bg->gameObject(), "Ring", fill(), {1, 1, 1, 0.7f}, engine::ImageShape::Ring);
    ring->ringThickness = 5.0f;
    label(&bg->gameObject(), "Text", fill(), "✕", p.size.y * 0.42f, engine::TextAnchor::MiddleCenter);
    return b;
}

engine::Image* badge(engine::GameObject* parent, const Place& p, const std::string& text) {
    engine::Image* bg = shape(parent, "AdBadge", p, kBadge, engine::ImageShape::RoundedRect);
    bg->cornerRadius = 8.0f;
    label(&bg->gameObject(), "Text", fill(4.0f), text, p.size.y * 0.62f, engine::TextAnchor::MiddleCenter, kBadgeText);
    return bg;
}

} // namespace platform::house_ui

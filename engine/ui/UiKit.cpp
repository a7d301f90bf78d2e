/*
 * Builds ready-styled UI objects under a parent and hands back the main component of each, so a
 * caller can adjust it further. A Place describes the geometry, rect turns it into a new child
 * object, and image and label each add one graphic to such an object. The two button builders
 * stack these: the background image and the Button share one object, with the label as its child.
 */
#include "engine/ui/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui_kit {

Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }

// The size is relative to the stretched anchors, so a margin of 8 gives -16 on each axis, 8 off
// every side around the centred pivot.
Place fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }

engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, const Place& p) {
    engine::RectTransform* r = engine::RectTransform::create(parent->engine(), name, parent);
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.size);
    r->setAnchoredPosition(p.position);
    return r;
}

engine::Image* image(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color,
                     engine::ImageShape kind) {
    auto* img = rect(parent, name, p)->gameObject().addComponent<engine::Image>();
    img->shape = kind;
    // Set whatever the shape; button overwrites it with 22 afterwards.
    img->cornerRadius = 18.0f;
    img->color = color;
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
                       float fontSize, glm::vec4 color, std::function<void()> onClick) {
    engine::Image* bg = image(parent, name, p, color, engine::ImageShape::RoundedRect);
    bg->cornerRadius = 22.0f;
    engine::GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<engine::Button>();
    b->targetGraphic = bg;
    // An empty std::function throws when called, so a missing handler is not registered at all.
    if (onClick) b->onClick.addListener(std::move(onClick));
    label(o, "Text", fill(8.0f), text, fontSize, engine::TextAnchor::MiddleCenter);
    return b;
}

engine::Button* roundButton(engine::GameObject* parent, const std::string& name, const Place& p,
                            const std::string& text, glm::vec4 color, float fontSize, glm::vec4 ringColor) {
    engine::Image* bg = image(parent, name, p, color, engine::ImageShape::Circle);
    engine::GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<engine::Button>();
    b->targetGraphic = bg;
    engine::Image* ring = image(o, "Ring", fill(), ringColor, engine::ImageShape::Ring);
    ring->ringThickness = 5.0f;
    // The ring covers the disc and would be hit first; switched off as a target, it leaves presses
    // to the disc, whose object holds the Button.
    ring->raycastTarget = false;
    label(o, "Text", fill(), text, fontSize, engine::TextAnchor::MiddleCenter);
    return b;
}

} // namespace engine::ui_kit

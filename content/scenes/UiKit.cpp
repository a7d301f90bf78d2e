#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace content::ui {

Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, anchor, position, size}; }

Place fill(float margin) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin}}; }

engine::RectTransform* rect(engine::GameObject* parent, const std::string& name, const Place& p) {
    engine::RectTransform* r = engine::RectTransform::create(parent->engine(), name, parent);
    r->setAnchors(p.anchorMin, p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.size);
    r->setAnchoredPosition(p.position);
    return r;
}

engine::Image* panel(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color) {
    auto* img = rect(parent, name, p)->gameObject().addComponent<engine::Image>();
    img->shape = engine::ImageShape::RoundedRect;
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
                       std::function<void()> onClick, glm::vec4 color, float fontSize) {
    engine::Image* bg = panel(parent, name, p, color);
    bg->cornerRadius = 22.0f;
    engine::GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<engine::Button>();
    b->targetGraphic = bg;
    if (onClick) b->onClick.addListener(std::move(onClick));
    label(o, "Text", fill(8.0f), text, fontSize, engine::TextAnchor::MiddleCenter);
    return b;
}

engine::Button* roundButton(engine::GameObject* parent, const std::string& name, const Place& p,
                            const std::string& text, glm::vec4 color, float fontSize) {
    auto* bg = rect(parent, name, p)->gameObject().addComponent<engine::Image>();
    bg->shape = engine::ImageShape::Circle;
    bg->color = color;
    engine::GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<engine::Button>();
    b->targetGraphic = bg;
    auto* ring = rect(o, "Ring", fill())->gameObject().addComponent<engine::Image>();
    ring->shape = engine::ImageShape::Ring;
    ring->ringThickness = 5.0f;
    ring->color = {1, 1, 1, 0.55f};
    ring->raycastTarget = false;
    label(o, "Text", fill(), text, fontSize, engine::TextAnchor::MiddleCenter);
    return b;
}

Place titleBeside(float panelWidth, float left, float margin) {
    return {{0, 1}, {0, 1}, {0, 1}, {left, -margin}, {panelWidth - left - 2 * margin - kMinTouch, kMinTouch}};
}

engine::Button* closeButton(engine::GameObject* panel, std::function<void()> onClick, float margin) {
    engine::Button* b = button(panel, "Close", at({1, 1}, {-margin, -margin}, {kMinTouch, kMinTouch}), "✕",
                               std::move(onClick), kButtonDark, 64.0f);
    b->padShortcut = engine::PadButton::B;
    return b;
}

engine::Slider* slider(engine::GameObject* parent, const std::string& name, const Place& p, float min, float max,
                       glm::vec4 fillColor) {
    engine::RectTransform* root = rect(parent, name, p);
    engine::GameObject* o = &root->gameObject();
    auto* hit = o->addComponent<engine::Image>();
    hit->color = {0, 0, 0, 0}; // catches presses over the whole control
    // Track, fill and handle on a band through the middle, so the control may be taller than it looks.
    const Place band{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 16}};
    auto* track = panel(o, "Background", band, {0.05f, 0.05f, 0.05f, 0.85f});
    track->cornerRadius = 8.0f;
    track->raycastTarget = false;
    engine::RectTransform* area = rect(o, "Fill Area", band);
    auto* fillImg = panel(&area->gameObject(), "Fill", fill(), fillColor);
    fillImg->cornerRadius = 8.0f;
    fillImg->raycastTarget = false;
    engine::RectTransform* handleArea = rect(o, "Handle Slide Area", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Centred on the value: the slider moves its anchors, the pivot stays in the middle.
    auto* handle = rect(&handleArea->gameObject(), "Handle", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48}})
                       ->gameObject().addComponent<engine::Image>();
    handle->shape = engine::ImageShape::Circle;
    handle->color = kTextLight; // a press target too: at the track's ends it reaches past the control
    auto* s = o->addComponent<engine::Slider>();
    s->targetGraphic = handle;
    s->fillRect = fillImg->gameObject().getComponent<engine::RectTransform>();
    s->handleRect = handle->gameObject().getComponent<engine::RectTransform>();
    s->setMinValue(min);
    s->setMaxValue(max);
    return s;
}

engine::Slider* progressBar(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 fillColor) {
    engine::Image* track = panel(parent, name, p, {0.05f, 0.05f, 0.05f, 0.85f});
    track->cornerRadius = p.size.y * 0.5f;
    track->raycastTarget = false;
    engine::GameObject* o = &track->gameObject();
    engine::RectTransform* area = rect(o, "Fill Area", fill());
    auto* fillImg = panel(&area->gameObject(), "Fill", fill(), fillColor);
    fillImg->cornerRadius = p.size.y * 0.5f;
    fillImg->raycastTarget = false;
    auto* s = o->addComponent<engine::Slider>();
    s->interactable = false;
    s->fillRect = fillImg->gameObject().getComponent<engine::RectTransform>();
    return s;
}

engine::Toggle* toggle(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       engine::ToggleGroup* group) {
    engine::RectTransform* root = rect(parent, name, p);
    engine::GameObject* o = &root->gameObject();
    auto* hit = o->addComponent<engine::Image>();
    hit->color = {0, 0, 0, 0};
    const float box = std::min(p.size.y, 52.0f);
    // A light frame round a dark well, so that every choice shows its box whatever lies behind.
    auto* bg = panel(o, "Background", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {box, box}}, kBoxFrame);
    bg->cornerRadius = 10.0f;
    bg->raycastTarget = false;
    auto* well = panel(&bg->gameObject(), "Well", fill(3.0f), kBoxWell);
    well->cornerRadius = 8.0f;
    well->raycastTarget = false;
    auto* check = panel(&bg->gameObject(), "Checkmark", fill(9.0f), kAccent);
    check->cornerRadius = 6.0f;
    check->raycastTarget = false;
    label(o, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {box + 12.0f, 0}, {-(box + 12.0f), 0}}, text, box * 0.58f,
          engine::TextAnchor::MiddleLeft);
    auto* t = o->addComponent<engine::Toggle>();
    t->targetGraphic = bg;
    t->graphic = check;
    if (group) t->setGroup(group);
    return t;
}

} // namespace content::ui

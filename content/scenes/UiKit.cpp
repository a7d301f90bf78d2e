/*
 * Builds the menus' and HUD's controls as small trees of UI objects, laying each one out from the
 * Place it is given and returning the component the caller goes on to set up. The slider and the
 * check box share one pattern: a fully transparent image on the root takes the presses for the
 * whole place, while the thinner visible parts are children, most of them with raycastTarget off
 * so that they don't take presses themselves. The Slider or Toggle component is added to the root
 * last, once the graphics and rects it is pointed at exist. Starting values and change handlers
 * are left to the caller.
 */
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

engine::Image* panel(engine::GameObject* parent, const std::string& name, const Place& p, glm::vec4 color) {
    return engine::ui_kit::image(parent, name, p, color, engine::ImageShape::RoundedRect);
}

engine::Button* button(engine::GameObject* parent, const std::string& name, const Place& p, const std::string& text,
                       std::function<void()> onClick, glm::vec4 color, float fontSize) {
    return engine::ui_kit::button(parent, name, p, text, fontSize, color, std::move(onClick));
}

// The width leaves out the close button and a margin on either side of it, so the title ends one
// margin short of the button. With a panel 800 wide, left 40 and margin 16, that is 728 less
// kMinTouch. Pass the same margin to closeButton, or the gap no longer matches.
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
    // As wide as the track, so the handle's centre can reach both ends; the 48 unit handle then
    // sticks out 24 units past the track there.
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
    // Half the height gives fully round ends: a bar 28 tall gets a radius of 14. This takes size.y
    // as the real height, so the place's two anchors must share the same y.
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
    // The box follows the height of the place up to 52 units: a place 40 tall gets a box of 40,
    // one 90 tall a box of 52. The label's offset and text size are derived from it.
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
    // The label stretches with the place, so its size is a difference: with a box of 52 it starts
    // 64 in and is 64 narrower, ending at the place's right edge.
    label(o, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {box + 12.0f, 0}, {-(box + 12.0f), 0}}, text, box * 0.58f,
          engine::TextAnchor::MiddleLeft);
    auto* t = o->addComponent<engine::Toggle>();
    t->targetGraphic = bg;
    t->graphic = check;
    // Without a group the box switches on its own, independent of other toggles.
    if (group) t->setGroup(group);
    return t;
}

} // namespace content::ui

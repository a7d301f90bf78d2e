#include "content/player/PlayerTemplate.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "game/player/JoystickWithRunField.h"
#include "game/player/RunField.h"
#include "game/player/TouchField.h"
#include "platform/virtual_input/VirtualInput.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec4;

// An element anchored at a corner (or stretched) of its parent, its pivot at its centre.
engine::RectTransform* element(engine::Engine& e, const char* name, engine::GameObject* parent, vec2 anchor,
                               vec2 position, vec2 size) {
    auto* rt = engine::RectTransform::create(e, name, parent);
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

engine::Image* image(engine::RectTransform* rt, engine::ImageShape shape, vec4 color) {
    auto* img = rt->gameObject().addComponent<engine::Image>();
    img->shape = shape;
    img->color = color;
    return img;
}

// One look axis: the look area's drag as a share of the screen width, per second, so that a
// drag turns the same at any frame rate and screen size.
float lookAxis(float dragPixels) {
    float dt = engine::Time::deltaTime();
    float width = static_cast<float>(engine::Application::screenWidth());
    if (dt <= 0.0f || width <= 0.0f) return 0.0f;
    return dragPixels / width * kLookDegreesPerScreen / dt;
}

} // namespace

WalkingControls buildWalkingControls(engine::Engine& e) {
    WalkingControls out;
    engine::Engine::BuildScope scope(e);
    out.canvas = engine::Canvas::create(e, "WalkingControls");
    engine::GameObject* root = &out.canvas->gameObject();

    // The look area first, so that everything else lies on top of it.
    auto* look = engine::RectTransform::create(e, "LookArea", root);
    look->setAnchors(vec2(0.0f), vec2(1.0f));
    look->setSizeDelta(vec2(0.0f));
    image(look, engine::ImageShape::Rect, vec4(0.0f));
    out.touchField = look->gameObject().addComponent<TouchField>();

    auto* field = element(e, "RunField", root, vec2(0.0f), vec2(260, 640), vec2(220, 170));
    image(field, engine::ImageShape::RoundedRect, vec4(1.0f))->cornerRadius = 24.0f;
    auto* outline = field->gameObject().addComponent<engine::Outline>();
    outline->effectColor = vec4(1.0f, 0.85f, 0.3f, 0.9f);
    outline->effectDistance = vec2(5.0f, -5.0f);
    outline->setEnabled(false);
    out.runField = field->gameObject().addComponent<RunField>();

    auto* base = element(e, "Joystick", root, vec2(0.0f), vec2(260, 280), vec2(320, 320));
    auto* baseImage = image(base, engine::ImageShape::Ring, vec4(1.0f));
    baseImage->ringThickness = 10.0f;
    auto* knob = element(e, "Handle", &base->gameObject(), vec2(0.5f), vec2(0.0f), vec2(130, 130));
    auto* knobImage = image(knob, engine::ImageShape::Circle, vec4(1.0f));
    knobImage->raycastTarget = false;
    out.joystick = base->gameObject().addComponent<JoystickWithRunField>();
    out.joystick->joystick = baseImage;
    out.joystick->handle = knobImage;
    out.joystick->runField = out.runField;

    platform::VirtualInput::setAxisSource("MX", [] { return lookAxis(TouchField::GetTouchDist().x); });
    platform::VirtualInput::setAxisSource("MY", [] { return lookAxis(TouchField::GetTouchDist().y); });
    return out;
}

} // namespace content

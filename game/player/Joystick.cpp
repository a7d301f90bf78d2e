/*
 * Turns a finger's drag, a pad stick or the keyboard into one movement value per axis. Pointer
 * events write the shared InputV and move the knob, and the static readers fall back to pad and
 * keyboard. Release zeroes the value and starts a fade, which update advances until the next
 * press.
 */
#include "game/player/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransformUtility.h"

#include <limits>

glm::vec2 Joystick::InputV{0.0f};

namespace {
// The pad's left stick, unless a panel has the pad.
glm::vec2 padStick() { return engine::Gamepad::heldByUi() ? glm::vec2(0.0f) : engine::Gamepad::leftStick(); }
} // namespace

float Joystick::Horizontal() {
    // Each axis falls back by itself, so a drag straight up still lets the pad or keys steer
    // sideways.
    if (InputV.x != 0.0f) return InputV.x;
    float pad = padStick().x;
    return pad != 0.0f ? pad : engine::Input::getAxis("Horizontal");
}

float Joystick::Vertical() {
    if (InputV.y != 0.0f) return InputV.y;
    float pad = padStick().y;
    return pad != 0.0f ? pad : engine::Input::getAxis("Vertical");
}

void Joystick::start() {
    mainColor = glm::vec4(1.0f);
    if (joystick) {
        background = joystick->gameObject().getComponent<engine::RectTransform>();
        if (background) StartJostick = background->anchoredPosition();
    }
    ChangeJoystickAlpha(0.0f);
}

void Joystick::update() {
    if (doFade) FadingJoystick();
}

void Joystick::onPointerDown(const engine::PointerEventData& e) {
    // A fade left from the last release would otherwise dim the joystick under the finger.
    doFade = false;
    onDrag(e);
    ChangeJoystickAlpha(1.0f);
}

void Joystick::onDrag(const engine::PointerEventData& e) {
    if (!background) return;
    glm::vec2 local;
    if (!engine::RectTransformUtility::screenPointToLocalPointInRectangle(*background, e.position, local)) return;
    engine::UiRect r = background->rect();
    // Half the base's size is a full push: on a base 200 wide, a local x of 50 gives 0.5.
    InputV = glm::vec2(local.x / r.width() * 2.0f, local.y / r.height() * 2.0f);
    // Keeps diagonals no stronger than straight pushes: (1, 1) becomes about (0.71, 0.71).
    if (glm::length(InputV) > 1.0f) InputV = glm::normalize(InputV);
    if (handle)
        if (auto* knob = handle->gameObject().getComponent<engine::RectTransform>())
            knob->setAnchoredPosition(glm::vec2(InputV.x * r.width() * 0.5f, InputV.y * r.height() * 0.5f));
}

void Joystick::onPointerUp(const engine::PointerEventData&) {
    // InputV keeps its last value between events, so without this the stick would still read as
    // pushed after release.
    InputV = glm::vec2(0.0f);
    if (handle)
        if (auto* knob = handle->gameObject().getComponent<engine::RectTransform>())
            knob->setAnchoredPosition(glm::vec2(0.0f));
    doFade = true;
}

void Joystick::FadingJoystick() {
    if (!joystick) return;
    // Smoothing only nears 0, so at or below this alpha the fade counts as done and the base
    // returns to its start place.
    if (joystick->color.a > 0.01f) {
        mainColor.a = engine::math::smoothDamp(mainColor.a, 0.0f, current_color_alpha, timeToFadeIn,
                                               std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
        ChangeJoystickAlpha(mainColor.a);
    } else {
        if (background) background->setAnchoredPosition(StartJostick);
    }
}

void Joystick::ChangeJoystickAlpha(float alpha) {
    mainColor.a = alpha;
    if (joystick) joystick->color = glm::vec4(glm::vec3(mainColor), alpha);
    if (handle) handle->color = mainColor;
}

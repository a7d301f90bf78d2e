/*
 * The base joystick handles each pointer event first, then the run field gets its part: a press
 * makes the field's image a raycast target, a drag is passed on and sets or clears the run lock,
 * and a release makes the image untouchable again. The release itself is not passed on, so a lock
 * set by the last drag survives it.
 */
#include "game/player/JoystickWithRunField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <limits>

void JoystickWithRunField::start() {
    if (runField) imageRunField = runField->gameObject().getComponent<engine::Image>();
    Joystick::start();
    setRunFieldTouchable(false);
}

void JoystickWithRunField::onPointerDown(const engine::PointerEventData& e) {
    Joystick::onPointerDown(e);
    setRunFieldTouchable(true);
}

void JoystickWithRunField::onDrag(const engine::PointerEventData& e) {
    Joystick::onDrag(e);
    if (runField) runField->onDrag(e);
}

void JoystickWithRunField::onPointerUp(const engine::PointerEventData& e) {
    Joystick::onPointerUp(e);
    setRunFieldTouchable(false);
}

void JoystickWithRunField::FadingJoystick() {
    if (joystick && joystick->color.a <= 0.01f && RunField::isLockRun()) {
        // current_color_alpha_field is the damping state carried from frame to frame, kept apart
        // from the base's current_color_alpha.
        mainColor.a = engine::math::smoothDamp(mainColor.a, 1.0f, current_color_alpha_field, timeToFadeIn,
                                               std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
        if (imageRunField) imageRunField->color = mainColor;
    }
    Joystick::FadingJoystick();
}

void JoystickWithRunField::ChangeJoystickAlpha(float alpha) {
    Joystick::ChangeJoystickAlpha(alpha);
    if (imageRunField) imageRunField->color = mainColor;
}

void JoystickWithRunField::setRunFieldTouchable(bool on) {
    if (imageRunField) imageRunField->raycastTarget = on;
}

#pragma once
// The joystick that also drives the run field: its drags set the run lock, and once the
// joystick has faded out the run field's image fades in while the lock holds.
#include "game/player/Joystick.h"
#include "game/player/RunField.h"

class JoystickWithRunField : public Joystick {
public:
    engine::Weak<RunField> runField;
    engine::Weak<engine::Image> imageRunField;
    float current_color_alpha_field = 0.0f;

    JoystickWithRunField() { timeToFadeIn = 0.5f; }

    void onPointerUp(const engine::PointerEventData& e) override;
    void onPointerDown(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    void FadingJoystick() override;
    void ChangeJoystickAlpha(float alpha) override;

protected:
    void start() override;

private:
    void setRunFieldTouchable(bool on);
};

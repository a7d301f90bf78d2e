#pragma once
// The on-screen joystick: a finger's drag over the base becomes a two-axis value from -1 to 1,
// shared by every joystick. Invisible until touched; fades out after release.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

class Joystick : public engine::Component,
                 public engine::IPointerUpHandler,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler {
public:
    engine::Weak<engine::Image> joystick; // the base
    engine::Weak<engine::Image> handle;   // the knob, a child of the base anchored at its centre
    float timeToFadeIn = 0.5f;
    glm::vec4 mainColor{1.0f};
    static glm::vec2 InputV;
    // The base's start place, as its anchored position: a screen position would put it back at
    // the wrong place after the window is resized.
    glm::vec2 StartJostick{0.0f};
    float current_color_alpha = 0.0f;
    engine::Weak<engine::RectTransform> background;
    bool doFade = false;

    // The joystick value on its axis when it is not exactly 0, else the pad's left stick when it
    // is not, else the keyboard axis.
    static float Horizontal();
    static float Vertical();

    void onPointerUp(const engine::PointerEventData& e) override;
    void onPointerDown(const engine::PointerEventData& e) override;
    void onDrag(const engine::PointerEventData& e) override;
    virtual void FadingJoystick();
    virtual void ChangeJoystickAlpha(float alpha);

protected:
    void start() override;
    void update() override;
};

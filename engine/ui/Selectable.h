#pragma once
// Base of the controls (button, toggle, slider): whether it takes input, the tint of its
// target graphic for the normal, pressed and disabled states, and the pad button that presses
// it wherever it can be reached (PadNavigation).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Weak<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // A pad button that clicks this control while nothing covers it, hidden or not: the HUD's
    // controls and the panels' close buttons. None: only the focus reaches it.
    PadButton padShortcut = PadButton::None;

    // interactable, and no widget group above turns interaction off.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

protected:
    void lateUpdate() override { applyTint(); }
    void onDisable() override;
    void applyTint();

private:
    bool pressed_ = false;
};

} // namespace engine

#pragma once
// Base of the controls (button, toggle, slider): whether it takes input, and the tint of its
// target graphic for the normal, pressed and disabled states.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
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

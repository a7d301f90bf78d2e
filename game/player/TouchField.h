#pragma once
// The look area: measures the pressing finger's (or the mouse's) drag in pixels each frame.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

class TouchField : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static glm::vec2 touchDist;
    glm::vec2 pointerOld{0.0f};
    int pointerId = 0;
    bool isPressed = false;
    engine::Weak<engine::RectTransform> rectTransform;

    // This frame's drag in pixels; (0, 0) without a press.
    static glm::vec2 GetTouchDist() { return touchDist; }

    void onPointerDown(const engine::PointerEventData& e) override;
    void onPointerUp(const engine::PointerEventData& e) override;

protected:
    void awake() override;
    void update() override;
};

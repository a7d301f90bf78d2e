#include "game/player/TouchField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

glm::vec2 TouchField::touchDist{0.0f};

void TouchField::awake() {
    rectTransform = gameObject().getComponent<engine::RectTransform>();
}

void TouchField::onPointerDown(const engine::PointerEventData& e) {
    isPressed = true;
    pointerId = e.pointerId;
    pointerOld = e.position;
}

void TouchField::onPointerUp(const engine::PointerEventData&) {
    isPressed = false;
}

void TouchField::update() {
    if (!isPressed) {
        touchDist = glm::vec2(0.0f);
        return;
    }
    // A finger is found by its id, not by its place in the touch list: that place shifts when an
    // earlier finger lifts. The mouse reads the mouse position.
    glm::vec2 current = pointerId < 0 ? engine::Input::mousePosition() : pointerOld;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Touch t = engine::Input::getTouch(i); pointerId >= 0 && t.fingerId == pointerId) current = t.position;
    touchDist = current - pointerOld;
    pointerOld = current;
}

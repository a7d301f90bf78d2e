/*
 * Every press or drag tests the pointer against the field's rectangle anew, so sliding off the
 * field clears the run lock, and the outline follows the result. The flag is static: all run
 * fields share one lock.
 */
#include "game/player/RunField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

bool RunField::inRunField = false;

void RunField::awake() {
    fieldRectTransform = gameObject().getComponent<engine::RectTransform>();
    runFieldOutline = gameObject().getComponent<engine::Outline>();
}

void RunField::onDrag(const engine::PointerEventData& e) {
    inRunField = fieldRectTransform &&
                 engine::RectTransformUtility::rectangleContainsScreenPoint(*fieldRectTransform, e.position);
    showOutline(inRunField);
}

void RunField::onPointerUp(const engine::PointerEventData&) {
    inRunField = false;
    showOutline(false);
}

void RunField::showOutline(bool on) {
    if (runFieldOutline) runFieldOutline->setEnabled(on);
}

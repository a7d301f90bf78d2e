/*
 * Keeps a control's pressed flag and turns it, together with whether the control is interactable,
 * into one tint, recomputed on press, on release and at each late update.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::groupsAllowInteraction(gameObject()); }

void Selectable::onPointerDown(const PointerEventData&) {
    pressed_ = isInteractable();
    applyTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->setStateTint(glm::vec4(1.0f));
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled is tested first, so a control that loses interaction while held shows
    // disabledColor, not pressedColor.
    g->setStateTint(!isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

} // namespace engine

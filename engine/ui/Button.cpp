/*
 * Passes a pointer click on to onClick while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

} // namespace engine

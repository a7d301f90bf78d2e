/*
 * Finds the hit by walking the UI in drawing order and overwriting the result, so the element
 * drawn last wins. It runs no layout itself and tests the rectangles as they stand.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiWalk.h"

namespace engine {

GameObject* raycastUi(Engine& engine, glm::vec2 p) {
    GameObject* top = nullptr;
    walkUi(engine, [&](const UiNode& n) {
        if (!n.blocksRaycasts || !n.rect || (n.clipped && !n.clip.contains(p))) return;
        bool target = false;
        // One enabled target among several graphics suffices.
        forEachComponent<Graphic>(*n.object, [&](Graphic& g) { target = target || (g.raycastTarget && g.isActiveAndEnabled()); });
        if (target && RectTransformUtility::rectangleContainsScreenPoint(*n.rect, p)) top = n.object;
    });
    return top;
}

} // namespace engine

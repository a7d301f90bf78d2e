/*
 * Limits a group's alpha and decides whether an object may be interacted with.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::groupsAllowInteraction(const GameObject& object) {
    // Starts at the object itself; one blocking group suffices, whatever the groups nested inside
    // it allow.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

} // namespace engine

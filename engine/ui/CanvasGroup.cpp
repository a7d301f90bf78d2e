#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::groupsAllowInteraction(const GameObject& object) {
    // Asked for every control each frame: walks the components in place, without a list.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (const auto* g = c->as<CanvasGroup>(); g && !c->isDestroyed() && g->enabled() && !g->interactable)
                return false;
    return true;
}

} // namespace engine

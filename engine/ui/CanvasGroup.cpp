#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>

namespace engine {

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::groupsAllowInteraction(const GameObject& object) {
    // Asked for every control each frame: walks the components in place, without a list.
    bool allowed = true;
    for (const Transform* t = &object.transform(); t && allowed; t = t->parent())
        forEachComponent<CanvasGroup>(t->gameObject(), [&](const CanvasGroup& g) {
            allowed = allowed && !(g.enabled() && !g.interactable);
        });
    return allowed;
}

} // namespace engine

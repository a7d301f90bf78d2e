#pragma once
// A widget group: its alpha multiplies into the drawing of every element below it (nested
// groups multiply), and it can make its elements non-interactable or let touches pass through.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    bool interactable = true;
    // False: no element below is hit by a pointer; touches go to whatever lies beneath.
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float a);

    // False when an enabled group on the object or an ancestor is not interactable.
    static bool groupsAllowInteraction(const GameObject& object);

private:
    float alpha_ = 1.0f;
};

} // namespace engine

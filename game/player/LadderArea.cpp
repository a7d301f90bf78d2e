/*
 * Measures the ladder once at start, then hands its transform and two extreme corners to a climber
 * that enters the trigger. Without a mesh both corners stay at zero.
 */
#include "game/player/LadderArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/StriderLadderMovement.h"

#include <limits>

void LadderArea::start() {
    auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh()) return;
    // The world box around the mesh's corners.
    glm::vec3 lo = renderer->mesh()->boundsMin(), hi = renderer->mesh()->boundsMax();
    // Inverted limits, so the first corner replaces both.
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 gives hi.x, lo.y, hi.z. A rotated ladder can have
        // its extreme at any of the eight.
        glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        glm::vec3 w = transform().transformPoint(corner);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    endLadderPosition = mn;
    begginLadderPosition = mx;
}

void LadderArea::onTriggerEnter(engine::Collider& other) {
    if (auto* climber = other.gameObject().getComponent<StriderLadderMovement>())
        climber->Cling(transform(), endLadderPosition, begginLadderPosition);
}

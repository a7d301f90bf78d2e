#include "game/world/UnderTerrainTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kProbeHeight = 200.0f;
constexpr int kMaxProbes = 8;

bool partOf(const engine::Transform* t, const engine::Transform& root) {
    for (; t; t = t->parent())
        if (t == &root) return true;
    return false;
}

} // namespace

void UnderTerrainTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.isDestroyed()) return;
    engine::Transform& item = other.gameObject().transform();
    engine::Rigidbody* body = other.attachedRigidbody();
    // The ground is the first solid surface below the probe that is not the fallen object itself
    // (a car's roof would otherwise count) nor a trigger (this volume among them).
    glm::vec3 from = item.position() + glm::vec3(0.0f, kProbeHeight, 0.0f);
    float left = kProbeHeight;
    for (int i = 0; i < kMaxProbes && left > 0.0f; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), hit, left, engine::Physics::kDefaultRaycastLayers,
                                      engine::QueryTriggerInteraction::Ignore, body))
            return;
        if (hit.collider && partOf(&hit.collider->transform(), item)) {
            const float down = from.y - hit.point.y + 0.01f;
            from.y -= down;
            left -= down;
            continue;
        }
        if (body) body->setVelocity(glm::vec3(0.0f));
        item.setPosition(hit.point + glm::vec3(0.0f, 1.0f, 0.0f));
        return;
    }
}

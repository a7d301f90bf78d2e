/*
 * Expresses a collider's shape pose in its body's frame, together with a version by which a later
 * change between the two can be noticed.
 */
#include "engine/physics/ColliderRecord.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHooks.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

ColliderRecord::ColliderRecord(Collider& c, ColliderHooks& h, std::uint32_t s) : component(c), hooks(h), slot(s) {}

ColliderRecord::~ColliderRecord() = default;

std::uint64_t ColliderRecord::relativeVersion(const Transform& body) const {
    std::uint64_t v = 0;
    // The body's own version is left out, since moving the body carries its colliders along.
    // Versions 4 and 9 below it give 9; a collider on the body's own object gives 0.
    for (const Transform* t = &component.transform(); t && t != &body; t = t->parent()) v = std::max(v, t->localVersion());
    return v;
}

void ColliderRecord::takeLocalPose(const Transform& body, std::uint64_t version) {
    const Transform& ct = component.transform();
    glm::vec3 centre = ct.position() + ct.rotation() * (hooks.shapeCenter() * ct.lossyScale());
    glm::quat bqInv = glm::inverse(body.rotation());
    localPos = bqInv * (centre - body.position());
    localRot = glm::normalize(bqInv * ct.rotation());
    lastChange = version;
}

} // namespace engine

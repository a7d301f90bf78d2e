/*
 * Builds a Bullet sphere from the radius and the scale it is given, and reports each new centre or
 * radius through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <cmath>

namespace engine {

void SphereCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(glm::vec3 scale, bool) const {
    // The largest scale axis wins, so the sphere stays a sphere.
    float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    // A mirrored axis counts by its size: radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    float r = radius_ * s;
    if (!std::isfinite(r) || r <= 0.0f) {
        Log::error("SphereCollider on '" + gameObject().name() + "' has a degenerate radius; it is left out of physics");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

} // namespace engine

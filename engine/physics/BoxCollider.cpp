/*
 * Stores a box's centre and full edge lengths, reports each change through shapeChanged, and
 * builds a Bullet box from the size alone.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {

void BoxCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(glm::vec3 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(glm::vec3 scale, bool) const {
    // Bullet takes half extents; abs lets mirrored scales work: size 2 at scale -3 gives 3.
    glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    // NaN would pass the <= tests, hence the finite check.
    if (!bt::finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
        Log::error("BoxCollider on '" + gameObject().name() + "' has a degenerate size; it is left out of physics");
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(bt::vec(half));
    // Thin boxes need a margin smaller than their half size.
    float m = std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z)));
    // A smallest half of 0.05 gives 0.01; from 0.2 up it stays 0.04.
    box->setMargin(m);
    return box;
}

} // namespace engine

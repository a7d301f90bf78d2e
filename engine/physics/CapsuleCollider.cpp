/*
 * Turns radius, total height and direction into a Bullet capsule. The setters store values
 * unchecked and mark the shape changed; buildShape tests the scaled sizes and returns null for
 * unusable ones.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <cmath>

namespace engine {

void CapsuleCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Direction d) {
    direction_ = d;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(glm::vec3 scale, bool) const {
    glm::vec3 s = glm::abs(scale);
    int axis = static_cast<int>(direction_);
    float along = s[axis];
    // A capsule stays round, so the larger cross scale wins: along Y with scale (2, 3, 1), radius
    // 0.5 becomes 1 and height 2 becomes 6.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = radius_ * across;
    float h = height_ * along;
    if (!std::isfinite(r) || !std::isfinite(h) || r <= 0.0f || h < 0.0f) {
        Log::error("CapsuleCollider on '" + gameObject().name() + "' has a degenerate size; it is left out of physics");
        return nullptr;
    }
    // Bullet wants the height without the caps, here 6 - 2 = 4.
    float cylinder = std::max(0.0f, h - 2.0f * r);
    switch (direction_) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    case Direction::Y: break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace engine

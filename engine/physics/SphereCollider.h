/*
 * A sphere collision shape: centre and radius are read inline but changed through setters, while
 * buildShape() and shapeCenter() supply the base class with the Bullet shape and its centre.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace engine

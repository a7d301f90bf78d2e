/*
 * Holds a centre and size, a unit box by default, and supplies the base class with a shape and
 * offset; scale is applied when the shape is built.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s);

protected:
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace engine

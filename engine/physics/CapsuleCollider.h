/*
 * Describes a capsule by centre, radius, total height and axis; changing one of them goes through
 * a setter so that the shape is rebuilt.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    // The values double as vector indices: buildShape uses them to pick the scale along the axis
    // and, modulo 3, the two across it.
    enum class Direction { X = 0, Y = 1, Z = 2 };

    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total height including both caps; below twice the radius the capsule is a sphere.
    float height() const { return height_; }
    void setHeight(float h);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

protected:
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override;
    glm::vec3 shapeCenter() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

} // namespace engine

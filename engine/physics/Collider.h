#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody up its object's hierarchy
// (its solid shapes join that body's compound); without one it is static. Triggers never
// collide; they report trigger-enter (see PhysicsWorld).
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsLink.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private ObjectWatcher, private ColliderHooks {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // The body this collider moves with, or null when static (or not in a world).
    Rigidbody* attachedRigidbody() const;

    // The character controller's capsule is a collider too.
    virtual bool isController() const { return false; }

    // Unique for the run; queries and trigger pairs are ordered by it.
    std::uint64_t id() const { return id_; }
    // The id of the physics world's record of this collider (empty before it first joins one).
    ColliderId recordId() const { return link_.id(); }
    // Joins the current physics world if enabled: the world calls it, when it is made, for the
    // colliders enabled before it.
    void joinWorld();

protected:
    // Builds the Bullet shape with the object's scale applied, centred on the collider's own
    // centre (the offset is added by the world). Returns null, after one error line, when the
    // settings are degenerate. forDynamicBody: the shape goes into a moving body.
    std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const override = 0;
    // The shape's centre in the object's local (unscaled) space.
    glm::vec3 shapeCenter() const override { return glm::vec3(0.0f); }
    // Subclasses call this when a size or centre setting changed.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

    // The world this collider is in play in, or null.
    PhysicsWorld* world() const { return link_.world(); }
    // The world's record of this collider, or null.
    ColliderRecord* physicsRecord() const { return link_.record(); }

private:
    void poseChanged(GameObject& object) override;
    void layerChanged(GameObject& object) override;
    void worldGone() override;

    std::uint64_t id_;
    bool trigger_ = false;
    PhysicsLink<ColliderRecord> link_;
};

} // namespace engine

#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody up its object's hierarchy
// (its solid shapes join that body's compound); without one it is static. Triggers never
// collide; they report trigger-enter (see PhysicsWorld).
#include "engine/core/Component.h"
#include "engine/core/ObjectWatcher.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private ObjectWatcher {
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

protected:
    // Builds the Bullet shape with the object's scale applied, centred on the collider's own
    // centre (the offset is added by the world). Returns null, after one error line, when the
    // settings are degenerate. forDynamicBody: the shape goes into a moving body.
    virtual std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale, bool forDynamicBody) const = 0;
    // The shape's centre in the object's local (unscaled) space.
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }
    // Subclasses call this when a size or centre setting changed.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    friend class BodySync; // builds the shape and the own object, places them
    friend class CharacterController;

    void poseChanged(GameObject& object) override;
    void layerChanged(GameObject& object) override;

    std::uint64_t id_;
    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr; // set while enabled in a world

    // Built state, owned by the world's sync.
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 builtScale_{0.0f};
    bool builtForDynamic_ = false;
    bool shapeDirty_ = true;
    bool shapeBad_ = false;
    bool ownerDirty_ = true;
    Rigidbody* owner_ = nullptr;     // resolved body, solid child or attached trigger
    std::unique_ptr<btCollisionObject> object_; // own object: static colliders and triggers
    bool objectInWorld_ = false;
    int builtLayer_ = -1;
    int builtKind_ = -1;             // what the own object was built as (static, trigger, ...)
    glm::vec3 localPos_{0.0f};       // shape pose relative to the owner's object
    glm::quat localRot_{1, 0, 0, 0};
    std::uint64_t lastChange_ = ~0ull; // transform version when last placed (own object), or the
                                       // newest local version between it and the owner (child)

    // Bookkeeping of the world's sync: the order it joined in and what it waits for.
    std::uint64_t serial_ = 0;
    bool structureQueued_ = false;   // owner, shape or own object to bring up to date
    bool poseQueued_ = false;        // moved or relayered since the last sync
};

} // namespace engine

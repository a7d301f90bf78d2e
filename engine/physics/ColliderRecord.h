#pragma once
// The physics world's record of one Collider: its Bullet shape, its own Bullet object (static
// colliders and triggers), the body it belongs to and what it waits for in the sync. It lives
// from the collider's first joining the world until the collider or the world is destroyed;
// while the collider is out of play its shape and own object are gone (registered false).
#include "engine/physics/PhysicsIds.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

struct BodyRecord;
class Collider;
class ColliderHooks;
class Transform;

struct ColliderRecord {
    ColliderRecord(Collider& collider, ColliderHooks& hooks, std::uint32_t slot);
    ~ColliderRecord();
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;

    // Changes whenever the collider's pose relative to the body's object may have changed: the
    // newest local version between the two.
    std::uint64_t relativeVersion(const Transform& body) const;
    // Takes the shape's pose relative to the body's object, as of that version.
    void takeLocalPose(const Transform& body, std::uint64_t version);

    Collider& component;
    ColliderHooks& hooks;
    std::uint32_t slot; // the own object's second user index

    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 builtScale{0.0f};
    bool builtForDynamic = false;
    bool shapeDirty = true;
    bool shapeBad = false;
    bool ownerDirty = true;
    BodyRecord* owner = nullptr; // resolved body, solid child or attached trigger
    std::unique_ptr<btCollisionObject> object; // own object: static colliders and triggers
    bool objectInWorld = false;
    int builtLayer = -1;
    int builtKind = -1;          // what the own object was built as (static, trigger, ...)
    glm::vec3 localPos{0.0f};    // shape pose relative to the owner's object
    glm::quat localRot{1, 0, 0, 0};
    std::uint64_t lastChange = ~0ull; // transform version when last placed (own object), or the
                                      // newest local version between it and the owner (child)

    // The order it joined in and what it waits for.
    bool registered = false;
    std::uint64_t serial = 0;
    bool structureQueued = false; // owner, shape or own object to bring up to date
    bool poseQueued = false;      // moved or relayered since the last sync
};

} // namespace engine

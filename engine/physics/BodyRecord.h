#pragma once
// The physics world's record of one Rigidbody: its Bullet body and compound, the colliders that
// make it up, what it waits for in the sync and its simulated pose history. It lives from the
// body's first joining the world until the body or the world is destroyed; while the body is
// out of play (disabled) the record stays, out of Bullet and of every queue (registered false).
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsIds.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace engine {

class AwakeReport;
class BodyMotion;
struct ColliderRecord;
class Rigidbody;

struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

struct BodyRecord {
    static constexpr std::uint64_t kNever = ~0ull;
    static constexpr std::size_t kPartRoom = 32;

    BodyRecord(Rigidbody& body, BodyHooks& hooks, BodyMotion& motion, std::uint32_t slot);
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;

    // The object's pose from the Bullet body (the transform's before the first placement).
    BodyPose objectPose() const;
    bool faulted() const { return shapeBad || poseBad || hooks.massRejected(); }

    Rigidbody& component;
    BodyHooks& hooks;
    std::uint32_t slot;             // the Bullet body's second user index

    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<AwakeReport> awakeReport; // Bullet tells it when the body moved in a step
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> members;  // every collider whose body this is, in no order
    std::vector<ColliderRecord*> solids;   // compound children in order
    std::vector<ColliderRecord*> triggers; // attached triggers
    bool direct = false;   // the one solid's shape is the body's shape
    bool selfOnly = false; // ... and it sits on the body's own object: no children

    glm::vec3 com{0.0f};      // the centre of mass in use, object space
    glm::vec3 builtCom{0.0f}; // the centre the Bullet body was built around
    glm::vec3 inertia{1.0f};  // diagonal, for a unit mass
    bool shapeBad = false;
    bool poseBad = false;

    bool registered = false; // in play in this world
    bool compoundDirty = true;
    bool flagsDirty = true;
    bool inWorld = false;
    int builtLayer = -1;
    unsigned generation = 0; // bumped whenever the Bullet body is re-added
    std::uint64_t lastChange = kNever; // the transform's version after our last write

    // The order the body joined in and what it waits for.
    std::uint64_t serial = 0;
    bool syncQueued = false;    // pose, flags or layer to bring up to date
    bool rebuildQueued = false; // compound to rebuild
    std::uint64_t syncMark = 0;
    bool reported = false;      // moved by the simulation in the current step
    bool awake = false;         // was moving at the last write-back

    BodyPose lastGood;
    BodyPose prev, cur; // interpolation history
    bool hasHistory = false;
};

} // namespace engine

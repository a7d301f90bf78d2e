/*
 * Keeps each collider's owner, shape and own Bullet object in line with its component. resolve
 * settles the owner and shape first, since refreshOwnObject chooses the object's kind from them;
 * placeMoved then handles later moves. Solid colliders with an owner get no object here, because
 * their shapes go into the body, which is queued for a rebuild instead. Dirty flags, builtKind and
 * lastChange decide what is redone, and resetting one of them forces that step to run again.
 */
#include "engine/physics/ColliderSync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EraseOne.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SyncQueues.h"

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// The kinds of a collider's own Bullet object.
enum OwnKind { kStatic = 0, kStaticTrigger = 1, kAttachedTrigger = 2, kController = 3 };

bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

int ownFlags(int kind) {
    switch (kind) {
    case kStatic: return btCollisionObject::CF_STATIC_OBJECT;
    case kStaticTrigger: return btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    case kAttachedTrigger: return btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    default: return btCollisionObject::CF_KINEMATIC_OBJECT;
    }
}

} // namespace

ColliderSync::ColliderSync(PhysicsWorld& world, PhysicsRecords& records, SyncQueues& queues)
    : world_(world), bullet_(world.bulletWorld()), records_(records), queues_(queues) {}

void ColliderSync::setOwner(ColliderRecord& c, BodyRecord* owner) {
    if (c.owner == owner) return;
    // The owner pointer and the body's member list change together, so a collider is listed by its
    // present owner alone.
    if (c.owner) eraseOne(c.owner->members, &c);
    c.owner = owner;
    if (owner) owner->members.push_back(&c);
}

BodyRecord* ColliderSync::nearestBody(const ColliderRecord& c) const {
    if (c.component.isController()) return nullptr;
    for (const Transform* t = &c.component.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !comp->isDestroyed())
                if (BodyRecord* r = records_.find(rb->recordId()); r && r->registered && &r->component == rb) return r;
    return nullptr;
}

void ColliderSync::resolve(ColliderRecord& c) {
    Collider& col = c.component;
    col.transform().version(); // read, so that the next move is reported
    if (c.ownerDirty) {
        BodyRecord* owner = nearestBody(c);
        // Both bodies are queued even when the owner stays the same, because a collider that
        // switched between solid and trigger still changes what its body is made of.
        if (c.owner) queues_.rebuild(*c.owner);
        if (owner) queues_.rebuild(*owner);
        if (owner != c.owner) {
            setOwner(c, owner);
            c.lastChange = ~0ull;
        }
        c.ownerDirty = false;
    }
    bool dynamic = c.owner != nullptr;
    // A build that returned null leaves shapeDirty false and no shape, so it is not tried again
    // until the flag is set once more.
    if (c.shapeDirty || (c.shape && c.builtForDynamic != dynamic)) {
        // Bullet objects and compounds hold raw pointers to the shape, so the old one is handed to
        // the queues rather than reset on the spot.
        queues_.retire(std::move(c.shape));
        glm::vec3 scale = col.isController() ? glm::vec3(1.0f) : col.transform().lossyScale();
        c.shape = c.hooks.buildShape(scale, dynamic);
        c.shapeBad = !c.shape;
        c.builtScale = scale;
        c.builtForDynamic = dynamic;
        c.shapeDirty = false;
        // No real kind is -1, so refreshOwnObject cannot return early and must make an object with
        // the new shape.
        c.builtKind = -1;
        c.lastChange = ~0ull;
        if (c.owner) queues_.rebuild(*c.owner);
    }
}

void ColliderSync::removeOwnObject(ColliderRecord& c) {
    if (!c.object) return;
    // Read from the object's flags, not from the component, whose trigger setting may have changed
    // since the object was built; the count must drop by what was added.
    if (isTriggerObject(*c.object)) --triggerObjects_;
    if (c.objectInWorld) bullet_.removeCollisionObject(c.object.get());
    c.object.reset();
    c.objectInWorld = false;
    c.builtKind = -1;
}

void ColliderSync::refreshOwnObject(ColliderRecord& c) {
    Collider& col = c.component;
    if (!c.shape || (c.owner && !col.isTrigger())) {
        removeOwnObject(c);
        return;
    }
    // The order of the tests matters: a controller stays a controller even when marked as a
    // trigger, and an owned collider reaching this point must be a trigger.
    int kind = col.isController() ? kController : c.owner ? kAttachedTrigger : col.isTrigger() ? kStaticTrigger : kStatic;
    int layer = col.gameObject().layer();
    if (c.object && c.builtKind == kind && c.builtLayer == layer) return;
    removeOwnObject(c);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape.get());
    obj->setUserIndex(PhysicsRecords::kColliderObject);
    obj->setUserIndex2(static_cast<int>(c.slot));
    obj->setUserPointer(&c.component);
    obj->setFriction(0.6f);
    obj->setCollisionFlags(ownFlags(kind));
    obj->forceActivationState(kind == kController ? DISABLE_DEACTIVATION : kind == kAttachedTrigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    c.object = std::move(obj);
    if (isTriggerObject(*c.object)) ++triggerObjects_;
    c.builtKind = kind;
    c.builtLayer = layer;
    c.lastChange = ~0ull;
    // Placed before it is added, so that it enters the broadphase at its real position. An
    // attached trigger is skipped, as its pose is kept relative to its body.
    if (kind != kAttachedTrigger) placeOwnObject(c);
    bullet_.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.objectInWorld = true;
}

void ColliderSync::placeOwnObject(ColliderRecord& c) {
    Collider& col = c.component;
    const Transform& t = col.transform();
    std::uint64_t v = t.version();
    if (v == c.lastChange) return;
    // Recorded before the check below, so a bad pose is logged once for each transform version and
    // not at every sync.
    c.lastChange = v;
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (!bt::finite(p) || !bt::finite(q)) {
        Log::error("Collider on '" + col.gameObject().name() + "' has a position that is not a number; it stays where it was");
        return;
    }
    if (!col.isController() && t.lossyScale() != c.builtScale) {
        // The scale is built into the shape, so a new scale needs a new shape. Until that is
        // built, the old shape is still moved to the new pose.
        c.shapeDirty = true;
        queues_.structure(c);
    }
    glm::vec3 centre = c.hooks.shapeCenter();
    // A controller stays upright and ignores scale. With position y 2, centre y 1 and scale 2, its
    // centre lands at 3, while an unrotated ordinary collider's lands at 4.
    btTransform pose = col.isController() ? bt::pose(p + centre, glm::quat(1, 0, 0, 0))
                                          : bt::pose(p + q * (centre * t.lossyScale()), q);
    c.object->setWorldTransform(pose);
    if (c.objectInWorld) bullet_.updateSingleAabb(c.object.get());
}

void ColliderSync::placeMoved() {
    for (ColliderRecord* c : queues_.takePoses()) {
        c->component.transform().version(); // read, so that the next move is reported
        if (!c->owner && c->object) placeOwnObject(*c);
        // The layer is checked for owned colliders too, since an attached trigger also has an
        // object built for one layer.
        if (c->object && c->builtLayer != c->component.gameObject().layer()) queues_.structure(*c);
    }
}

} // namespace engine


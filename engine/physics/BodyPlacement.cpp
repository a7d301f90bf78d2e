/*
 * Brings Bullet's bodies up to date with the scene. syncQueued() gathers the bodies from the
 * queues, each once, and syncBody() takes them in joining order: flags first, then the pose if the
 * transform's version differs from lastChange, then the children and triggers. applyFlags() takes
 * a body out of Bullet, changes it and adds it again, as static if it has a fault. Colliders whose
 * scale changed are only marked and queued here, not rebuilt.
 */
#include "engine/physics/BodyPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SyncQueues.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// A kinematic body that jumps further than this in one step was placed, not moved: it gets no
// velocity from the jump (a road relocation shifts the hand with the player by hundreds of metres).
constexpr float kTeleportDistance = 5.0f;

// Continuous detection sweeps a sphere a little smaller than the body's thinnest side.
void applyCcd(btRigidBody& r, bool continuous) {
    if (!continuous) {
        r.setCcdMotionThreshold(0.0f);
        r.setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 lo, hi;
    r.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = (hi - lo) * 0.5f;
    float smallest = std::min(ext.x(), std::min(ext.y(), ext.z()));
    // For bounds of 2 by 0.4 by 4 the smallest half is 0.2: the sweep starts when a step moves the
    // body more than 0.1, with a sphere of radius 0.16.
    r.setCcdMotionThreshold(smallest * 0.5f);
    r.setCcdSweptSphereRadius(smallest * 0.8f);
}

} // namespace

BodyPlacement::BodyPlacement(PhysicsWorld& world, SyncQueues& queues, const std::vector<JointHooks*>& joints)
    : world_(world), bullet_(world.bulletWorld()), queues_(queues), joints_(joints) {}

void BodyPlacement::applyFlags(BodyRecord& b) {
    // Bullet sorts a body by its static flag when it is added, so the flags change while it is
    // out.
    removeFromWorld(b);
    const Rigidbody& rb = b.component;
    btRigidBody& r = *b.body;
    bool fault = b.faulted();
    bool dynamic = !fault && !rb.isKinematic();
    int cf = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (dynamic) {
        r.setMassProps(rb.mass(), bt::vec(b.inertia * rb.mass()));
    } else {
        // Zero mass makes Bullet set its static flag by itself; cf, read before and written after,
        // decides the final flags, so a kinematic body is not static too.
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        cf |= fault ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    }
    r.setCollisionFlags(cf);
    r.updateInertiaTensor();
    int f = r.getFlags();
    r.setFlags(rb.useGravity() ? (f & ~BT_DISABLE_WORLD_GRAVITY) : (f | BT_DISABLE_WORLD_GRAVITY));
    // Bullet stores gravity as a force, so the mass must be set before this. The flag above stops
    // addRigidBody() from putting the world's gravity back.
    r.setGravity(dynamic && rb.useGravity() ? bt::vec(world_.gravity()) : btVector3(0, 0, 0));
    r.setDamping(0.0f, 0.05f);
    r.setSleepingThresholds(0.2f, 0.25f);
    r.setFriction(0.6f);
    applyCcd(r, rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !b.solids.empty());
    if (rb.isKinematic() && !fault) r.forceActivationState(DISABLE_DEACTIVATION);
    else if (dynamic) {
        // Forced, because a plain change of state cannot leave DISABLE_DEACTIVATION, which a body
        // keeps from having been kinematic.
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0.0f);
    }
    b.flagsDirty = false;
    addToWorld(b);
}

void BodyPlacement::addToWorld(BodyRecord& b) {
    if (b.inWorld) return;
    bullet_.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    b.builtLayer = b.component.gameObject().layer();
    ++b.generation;
}

void BodyPlacement::removeFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    // A Bullet constraint refers to its bodies, so it must go before the body does.
    for (JointHooks* j : joints_)
        if (j->uses(&b.component)) j->dropConstraint();
    bullet_.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BodyPlacement::syncQueued() {
    ++syncMarks_;
    batch_.clear();
    auto take = [this](BodyRecord* b) {
        // Each sync has its own number, so a mark from an earlier sync does not match and no marks
        // need clearing.
        if (b->syncMark == syncMarks_) return;
        b->syncMark = syncMarks_;
        batch_.push_back(b);
    };
    queues_.drainBodies(take);
    for (BodyRecord* b : queues_.triggerBodies) take(b);
    for (ColliderRecord* c : queues_.queuedPoses())
        if (c->owner) take(c->owner);
    std::sort(batch_.begin(), batch_.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->serial < b->serial; });
    for (BodyRecord* b : batch_) syncBody(*b);
}

void BodyPlacement::syncBody(BodyRecord& b) {
    Rigidbody& rb = b.component;
    if (b.flagsDirty || b.builtLayer != rb.gameObject().layer()) applyFlags(b);
    btRigidBody& r = *b.body;
    Transform& t = rb.transform();
    std::uint64_t v = t.version();
    bool moved = v != b.lastChange;
    if (moved) {
        BodyPose p{t.position(), t.rotation()};
        if (!bt::finite(p.position) || !bt::finite(p.rotation)) {
            if (!b.poseBad)
                Log::error("Rigidbody on '" + rb.gameObject().name() +
                           "' was given a position that is not a number; it stays static at its last good pose");
            b.poseBad = true;
            t.setPosition(b.lastGood.position);
            t.setRotation(b.lastGood.rotation);
            // The restored pose counts as ours, or the next sync would take it for a move by other
            // code.
            b.lastChange = t.version();
            applyFlags(b);
            return;
        }
        if (b.poseBad) {
            b.poseBad = false;
            applyFlags(b);
        }
        // Bullet's origin is the centre of mass: an unturned object at (1, 0, 0) with builtCom (0,
        // 0.5, 0) puts it at (1, 0.5, 0).
        btTransform world = bt::pose(p.position + p.rotation * b.builtCom, p.rotation);
        // Bullet gives a kinematic body the speed from its pose at the last step to this one; a
        // jump (a road relocation moving the hand with the player) is a placement with no speed.
        bool jumped = glm::length(p.position - b.lastGood.position) > kTeleportDistance || b.lastChange == BodyRecord::kNever;
        r.setWorldTransform(world);
        // A kinematic body moved by 0.1 keeps its old pose here, and in a step of 0.02 s Bullet
        // gives it a speed of 5. After a jump of 6 both poses are the same, so the speed is 0.
        if (!rb.isKinematic() || jumped) r.setInterpolationWorldTransform(world);
        if (!rb.isKinematic()) {
            r.activate(true);
            // The blend must not run from the old place to the new one.
            b.hasHistory = false;
        }
        if (b.inWorld) bullet_.updateSingleAabb(&r);
        b.lastGood = p;
        b.lastChange = v;
        // updateChildren() returns at once for such a body, so its scale is checked here.
        if (b.selfOnly && t.lossyScale() != b.solids[0]->builtScale) {
            b.solids[0]->shapeDirty = true; // rescaled: its shape is rebuilt at the next sync
            queues_.structure(*b.solids[0]);
        }
    }
    updateChildren(b, moved);
}

// The collider's pose relative to its body, when it may have changed; true if it did.
bool BodyPlacement::relocal(BodyRecord& b, ColliderRecord& c) {
    const Transform& body = b.component.transform();
    std::uint64_t rel = c.relativeVersion(body);
    if (rel == c.lastChange) return false;
    c.takeLocalPose(body, rel);
    if (c.component.transform().lossyScale() != c.builtScale) {
        c.shapeDirty = true;
        queues_.structure(c);
    }
    return true;
}

void BodyPlacement::updateChildren(BodyRecord& b, bool bodyMoved) {
    if (b.selfOnly) return;
    bool childMoved = false;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord* c = b.solids[i];
        // The index i is also the child's index in the compound, so empty entries are skipped and
        // not squeezed out.
        if (!c || !relocal(b, *c)) continue;
        if (b.direct) {
            // The collider moved off the centre: it needs the compound now.
            queues_.rebuild(b);
            continue;
        }
        // The last argument puts off the compound's bounds, which are worked out once after the
        // loop.
        b.compound->updateChildTransform(static_cast<int>(i),
                                         btTransform(bt::quat(c->localRot), bt::vec(c->localPos - b.builtCom)), false);
        childMoved = true;
    }
    btRigidBody& r = *b.body;
    if (childMoved && !b.direct) {
        b.compound->recalculateLocalAabb();
        if (!b.component.isKinematic()) r.activate(true);
        if (b.inWorld) bullet_.updateSingleAabb(&r);
    }
    if (b.triggers.empty()) return;
    placeTriggers(b, r.isActive() || bodyMoved || childMoved);
}

void BodyPlacement::placeTriggers(BodyRecord& b, bool active) {
    BodyPose bp = b.objectPose();
    for (ColliderRecord* c : b.triggers) {
        if (!c) continue;
        // Called for its update of localPos and localRot, which the placement below uses.
        relocal(b, *c);
        if (!c->object) continue;
        c->object->setWorldTransform(bt::pose(bp.position + bp.rotation * c->localPos, bp.rotation * c->localRot));
        c->object->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
        if (c->objectInWorld) bullet_.updateSingleAabb(c->object.get());
    }
}

} // namespace engine

/*
 * Turns a body's member colliders into one Bullet shape with matching mass properties. For each
 * queued body the members are sorted, then their local poses are taken, the centre of mass is
 * computed from those poses, and the shape is built around that centre. The order is fixed, as
 * each step reads what the one before it wrote. The body leaves the world for this and is queued
 * again with its flags dirty.
 */
#include "engine/physics/CompoundBuild.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyPlacement.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EraseOne.h"
#include "engine/physics/MassProperties.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SyncQueues.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
CompoundBuild::CompoundBuild(SyncQueues& queues, BodyPlacement& placement) : queues_(queues), placement_(placement) {}

CompoundBuild::~CompoundBuild() = default;

void CompoundBuild::rebuildQueued() {
    const std::vector<BodyRecord*>& batch = queues_.takeRebuilds();
    if (batch.empty()) return;
    for (BodyRecord* b : batch) sortMembers(*b);
    for (BodyRecord* b : batch) rebuild(*b);
}

void CompoundBuild::sortMembers(BodyRecord& b) {
    b.solids.clear();
    b.triggers.clear();
    b.shapeBad = false;
    // Members are appended as owners change, so their order is arbitrary; sorting by serial makes
    // the child order follow the order of joining.
    std::sort(b.members.begin(), b.members.end(), [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    for (ColliderRecord* c : b.members) {
        if (c->shapeBad) b.shapeBad = true;
        if (!c->shape) continue;
        (c->component.isTrigger() ? b.triggers : b.solids).push_back(c);
    }
}

void CompoundBuild::rebuild(BodyRecord& b) {
    placement_.removeFromWorld(b);
    // Taken before computeMass replaces the centre of mass, so the object itself stays put. Bullet
    // places a body by its centre of mass: an unrotated object at x 5 with its centre at x 1 puts
    // the body at x 6.
    BodyPose pose = b.objectPose();
    takeLocalPoses(b);
    computeMass(b);
    buildShape(b);
    btRigidBody& r = *b.body;
    btTransform world = bt::pose(pose.position + pose.rotation * b.com, pose.rotation);
    r.setWorldTransform(world);
    r.setInterpolationWorldTransform(world);
    // A body whose one collider sits on its own object, centred, has nothing to follow.
    b.selfOnly = b.direct && b.triggers.empty() && &b.solids[0]->component.gameObject() == &b.component.gameObject();
    b.compoundDirty = false;
    b.flagsDirty = true;
    queues_.body(b);
    // The list is searched first so that a body rebuilt many times appears in it once.
    bool listed = std::find(queues_.triggerBodies.begin(), queues_.triggerBodies.end(), &b) != queues_.triggerBodies.end();
    if (!b.triggers.empty() && !listed) queues_.triggerBodies.push_back(&b);
    else if (b.triggers.empty() && listed) eraseOne(queues_.triggerBodies, &b);
}

void CompoundBuild::takeLocalPoses(BodyRecord& b) {
    const Transform& body = b.component.transform();
    for (ColliderRecord* c : b.solids) c->takeLocalPose(body, c->relativeVersion(body));
    for (ColliderRecord* c : b.triggers) c->takeLocalPose(body, c->relativeVersion(body));
}

void CompoundBuild::computeMass(BodyRecord& b) {
    parts_.clear();
    for (const ColliderRecord* c : b.solids) {
        btTransform lt(bt::quat(c->localRot), bt::vec(c->localPos));
        btVector3 lo, hi, li;
        c->shape->getAabb(lt, lo, hi);
        // Inertia is for a mass of 1 and in the shape's own axes, which is why the local rotation
        // is passed along; the bounds are already in the body's frame.
        c->shape->calculateLocalInertia(1.0f, li);
        parts_.push_back({bt::vec(lo), bt::vec(hi), c->localRot, bt::vec(li)});
    }
    MassProperties m = compoundMass(parts_, b.hooks.chosenCenterOfMass(), {b.com, b.inertia});
    b.com = m.centre;
    b.inertia = m.inertia;
}

void CompoundBuild::buildShape(BodyRecord& b) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (const ColliderRecord* c : b.solids)
        compound->addChildShape(btTransform(bt::quat(c->localRot), bt::vec(c->localPos - b.com)), c->shape.get());
    // One convex collider centred on the centre of mass is used as it is: cheaper, and Bullet's
    // continuous detection only sweeps convex bodies.
    b.direct = false;
    if (b.solids.size() == 1) {
        const ColliderRecord* c = b.solids[0];
        // Both q and -q are the same rotation, hence the inner abs on w. A lone sphere at y 1
        // qualifies if the centre of mass is also at y 1, but not if one was chosen at y 0.
        b.direct = c->shape->isConvex() && glm::length(c->localPos - b.com) < 1e-5f &&
                   std::abs(std::abs(c->localRot.w) - 1.0f) < 1e-6f;
    }
    btCollisionShape* shape = b.solids.empty() ? static_cast<btCollisionShape*>(b.empty.get())
                              : b.direct        ? b.solids[0]->shape.get()
                                                : compound.get();
    // The body must get its new shape before the next line frees the old compound, which it may
    // still be using.
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    b.builtCom = b.com;
}

} // namespace engine

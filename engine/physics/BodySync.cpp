#include "engine/physics/BodySync.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EraseOne.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

constexpr std::size_t kRoom = 256;

// Removal without keeping the order: lists kept in no order are sorted where order matters.
template <class T>
void swapErase(std::vector<T*>& v, T* x) {
    // The last element fills the gap: taking b out of a, b, c, d leaves a, d, c.
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

// The record id names, or, when it names none, a new one, whose id it then holds.
template <class R, class... Args>
R& findOrMake(SlotMap<R>& records, SlotId<R>& id, Args&&... args) {
    if (R* r = records.find(id)) return *r;
    id = records.insert(std::forward<Args>(args)...);
    return *records.find(id);
}

} // namespace

BodySync::BodySync(PhysicsWorld& world)
    : world_(world), colliderSync_(world, records_, queues_), placement_(world, queues_, joints_),
      compounds_(queues_, placement_) {
    scratchColliders_.reserve(kRoom);
}

BodySync::~BodySync() {
    for (JointHooks* j : joints_) {
        j->dropConstraint();
        j->worldGone();
    }
    for (BodyRecord* b : bodies_) placement_.removeFromWorld(*b);
    for (ColliderRecord* c : colliders_) colliderSync_.removeOwnObject(*c);
    records_.bodies().forEach([](BodyRecord& b) { b.hooks.worldGone(); });
    records_.colliders().forEach([](ColliderRecord& c) { c.hooks.worldGone(); });
}

// --- registration

ColliderId BodySync::addCollider(Collider& c, ColliderHooks& hooks, ColliderId id) {
    ColliderRecord& r = findOrMake(records_.colliders(), id, c, hooks);
    if (r.registered) return id;
    r.registered = true;
    r.ownerDirty = r.shapeDirty = true;
    r.lastChange = ~0ull;
    r.serial = queues_.nextSerial();
    colliders_.push_back(&r);
    queues_.structure(r);
    return id;
}

void BodySync::removeCollider(ColliderId id) {
    ColliderRecord* c = live(id);
    if (!c) return;
    swapErase(colliders_, c);
    colliderSync_.removeOwnObject(*c);
    if (BodyRecord* b = c->owner) {
        // Until the body is rebuilt its lists keep a hole where the collider was.
        queues_.rebuild(*b);
        std::replace(b->solids.begin(), b->solids.end(), c, static_cast<ColliderRecord*>(nullptr));
        std::replace(b->triggers.begin(), b->triggers.end(), c, static_cast<ColliderRecord*>(nullptr));
        b->selfOnly = false;
    }
    // A compound may still point at the shape until it is rebuilt at the next sync.
    queues_.retire(std::move(c->shape));
    colliderSync_.setOwner(*c, nullptr);
    queues_.forget(*c);
    c->registered = false;
}

void BodySync::releaseCollider(ColliderId id) {
    removeCollider(id);
    records_.colliders().erase(id);
}

BodyId BodySync::addBody(Rigidbody& b, BodyHooks& hooks, BodyId id) {
    const bool made = !records_.find(id);
    BodyRecord& r = findOrMake(records_.bodies(), id, b, hooks, world_.motion());
    if (made)
        if (auto com = hooks.chosenCenterOfMass()) r.com = *com;
    if (r.registered) return id;
    r.registered = r.flagsDirty = true;
    r.lastChange = BodyRecord::kNever;
    r.hasHistory = false;
    r.serial = queues_.nextSerial();
    bodies_.push_back(&r);
    queues_.rebuild(r);
    queues_.body(r);
    ownersChangedUnder(r);
    world_.motion().bodyAdded(&r);
    return id;
}

void BodySync::removeBody(BodyId id) {
    BodyRecord* b = live(id);
    if (!b) return;
    swapErase(bodies_, b);
    placement_.removeFromWorld(*b);
    // setOwner takes each collider out of members: walk a copy, kept for its room.
    std::vector<ColliderRecord*>& members = scratchColliders_;
    members.assign(b->members.begin(), b->members.end());
    for (ColliderRecord* c : members) {
        colliderSync_.removeOwnObject(*c);
        colliderSync_.setOwner(*c, nullptr);
        c->ownerDirty = true;
        queues_.structure(*c);
    }
    b->solids.clear();
    b->triggers.clear();
    // A body that comes back starts at rest.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    ownersChangedUnder(*b);
    queues_.forget(*b);
    world_.motion().bodyRemoved(b);
    b->registered = false;
}

void BodySync::releaseBody(BodyId id) {
    removeBody(id);
    records_.bodies().erase(id);
}

void BodySync::markOwnerDirty(ColliderRecord& c) {
    c.ownerDirty = true;
    queues_.structure(c);
}

void BodySync::ownersChangedUnder(BodyRecord& b) {
    // Only colliders at or below the body's object can have it as their nearest body.
    std::vector<const Transform*>& open = scratchTransforms_;
    open.assign(1, &b.component.transform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& comp : t->gameObject().components())
            if (auto* col = dynamic_cast<Collider*>(comp.get()); col && !comp->isDestroyed())
                if (ColliderRecord* c = live(col->recordId()); c && &c->component == col) markOwnerDirty(*c);
        for (const Transform* ch : t->children()) open.push_back(ch);
    }
    for (ColliderRecord* c : b.members) markOwnerDirty(*c);
}

void BodySync::addJoint(JointHooks& j) { joints_.push_back(&j); }

void BodySync::removeJoint(JointHooks& j) {
    j.dropConstraint();
    eraseOne(joints_, &j);
}

// --- change reports

void BodySync::colliderShapeChanged(ColliderId id) {
    if (ColliderRecord* c = live(id)) {
        c->shapeDirty = true;
        queues_.structure(*c);
    }
}

void BodySync::colliderOwnerChanged(ColliderId id) {
    if (ColliderRecord* c = live(id)) markOwnerDirty(*c);
}

void BodySync::bodyFlagsChanged(BodyId id) {
    if (BodyRecord* b = live(id)) {
        b->flagsDirty = true;
        queues_.body(*b);
    }
}

// The chosen centre shows at once, in play or not; the compound follows at the next sync.
void BodySync::centerOfMassChanged(BodyId id) {
    BodyRecord* b = records_.find(id);
    if (!b) return;
    if (auto com = b->hooks.chosenCenterOfMass()) b->com = *com;
    if (b->registered) queues_.rebuild(*b);
}

void BodySync::historyReset(BodyId id) {
    if (BodyRecord* b = records_.find(id)) b->hasHistory = false;
}

void BodySync::interpolationChanged(BodyId id) {
    if (BodyRecord* b = live(id)) world_.motion().interpolationChanged(b);
}

void BodySync::ownersChangedUnder(BodyId id) {
    if (BodyRecord* b = live(id)) ownersChangedUnder(*b);
}

void BodySync::reflagAll() {
    for (BodyRecord* b : bodies_) {
        b->flagsDirty = true;
        queues_.body(*b);
    }
}

void BodySync::gravityChanged() { reflagAll(); }

void BodySync::layerMatrixChanged() { layersDirty_ = true; }

// --- sync

void BodySync::sync() {
    if (layersDirty_) {
        // The layer matrix changed: every pair is judged afresh.
        layersDirty_ = false;
        reflagAll();
        for (ColliderRecord* c : colliders_) {
            c->builtKind = -1;
            queues_.structure(*c);
        }
    }
    // Placing bodies and colliders can find structure to redo (a rescaled collider, a child
    // moved off the centre of its body): a second pass does it, so that a query never sees
    // Bullet behind the scene.
    for (int pass = 0; pass < 2; ++pass) {
        if (!queues_.structureWaits() && pass > 0) break;
        syncStructure();
        placement_.syncQueued();
        colliderSync_.placeMoved();
    }
    queues_.dropRetired();
}

void BodySync::syncStructure() {
    if (!queues_.structureWaits()) return;
    const std::vector<ColliderRecord*>& batch = queues_.takeStructure();
    for (ColliderRecord* c : batch) colliderSync_.resolve(*c);
    compounds_.rebuildQueued();
    for (ColliderRecord* c : batch) colliderSync_.refreshOwnObject(*c);
}

} // namespace engine

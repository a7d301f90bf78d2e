/*
 * Moves a component in and out of play while its record outlives the pauses. A join asks the
 * current world's sync to add the component, leaving removes it but keeps the id, and release or
 * forget ends the hold.
 */
#include "engine/physics/PhysicsLink.h"

#include "engine/physics/BodySync.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"


namespace engine {
namespace {

BodyId add(BodySync& s, Rigidbody& b, BodyHooks& h, BodyId id) { return s.addBody(b, h, id); }
ColliderId add(BodySync& s, Collider& c, ColliderHooks& h, ColliderId id) { return s.addCollider(c, h, id); }
void remove(BodySync& s, BodyId id) { s.removeBody(id); }
void remove(BodySync& s, ColliderId id) { s.removeCollider(id); }
void release(BodySync& s, BodyId id) { s.releaseBody(id); }
void release(BodySync& s, ColliderId id) { s.releaseCollider(id); }

} // namespace

template <class Record>
template <class Component, class Hooks>
bool PhysicsLink<Record>::join(Component& component, Hooks& hooks) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || inPlay_) return false;
    // The old world's record is released before the pointers change, because release() works
    // through the old sync_ and id_.
    if (world_ != w) {
        release();
        world_ = w;
        sync_ = &w->sync();
        records_ = &sync_->records();
    }
    id_ = add(*sync_, component, hooks, id_);
    inPlay_ = true;
    return true;
}

template <class Record>
bool PhysicsLink<Record>::leave() {
    if (!inPlay_) return false;
    remove(*sync_, id_);
    inPlay_ = false;
    return true;
}

template <class Record>
void PhysicsLink<Record>::release() {
    // Qualified because the member release() would otherwise hide the overloads above.
    if (sync_) engine::release(*sync_, id_);
    forget();
}

template <class Record>
void PhysicsLink<Record>::forget() {
    world_ = nullptr;
    sync_ = nullptr;
    records_ = nullptr;
    id_ = {};
    inPlay_ = false;
}

// These templates are defined outside the header, so a pairing not instantiated here fails to
// link.
template class PhysicsLink<BodyRecord>;
template class PhysicsLink<ColliderRecord>;
template bool PhysicsLink<BodyRecord>::join(Rigidbody&, BodyHooks&);
template bool PhysicsLink<ColliderRecord>::join(Collider&, ColliderHooks&);

} // namespace engine

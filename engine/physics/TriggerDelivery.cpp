/*
 * Finds trigger overlaps that are new since the last step and reports each to both sides. collect
 * reads Bullet's manifolds, keeps the touching pairs as a sorted list and puts those absent from
 * the previous list in entered_; deliver later empties entered_ and calls onTriggerEnter. Since a
 * callback can destroy things, pairs hold weak handles that are tested again before each call.
 */
#include "engine/physics/TriggerDelivery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {

TriggerDelivery::TriggerDelivery(BodySync& sync, btCollisionDispatcher& dispatcher) : sync_(sync), dispatcher_(dispatcher) {
    // The lists trade places every step: room for a busy road in each from the start, so the one
    // that comes round smaller does not grow in play.
    for (std::vector<Pair>* v : {&overlaps_, &now_, &entered_, &events_}) v->reserve(kRoom);
}

void TriggerDelivery::collect() {
    now_.clear();
    // Without a trigger in the world no pair can have one: the manifolds are not even looked at.
    int n = sync_.triggerObjects() > 0 ? dispatcher_.getNumManifolds() : 0;
    const PhysicsRecords& records = sync_.records();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        auto isTrigger = [](const btCollisionObject* o) {
            return o->getUserIndex() == PhysicsRecords::kColliderObject && static_cast<const Collider*>(o->getUserPointer())->isTrigger();
        };
        if (!isTrigger(o0) && !isTrigger(o1)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet also keeps points of shapes that are near but apart; a positive distance is
            // such a gap, while 0 counts as touching.
            if (p.getDistance() > 0.0f) continue;
            const ColliderRecord* r0 = records.colliderOf(o0, p.m_index0);
            const ColliderRecord* r1 = records.colliderOf(o1, p.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            Collider* c0 = &r0->component;
            Collider* c1 = &r1->component;
            if (!c0->isTrigger() && !c1->isTrigger()) continue;
            // At least one side needs an owner or must be a controller; otherwise the overlap
            // makes no event.
            bool eligible = r0->owner || r1->owner || c0->isController() || c1->isController();
            if (!eligible) continue;
            // The lower id goes first, so contacts reported as (7, 3) and (3, 7) become equal
            // pairs, which unique then reduces to one.
            if (c0->id() > c1->id()) std::swap(c0, c1);
            Pair pair;
            pair.a = c0->id();
            pair.b = c1->id();
            pair.first = c0;
            pair.second = c1;
            now_.push_back(pair);
        }
    }
    std::sort(now_.begin(), now_.end());
    now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
    for (const Pair& p : now_)
        if (!std::binary_search(overlaps_.begin(), overlaps_.end(), p)) entered_.push_back(p);
    // The sorted list becomes the next step's reference, which binary_search depends on.
    overlaps_.swap(now_);
}

void TriggerDelivery::deliver() {
    events_.clear();
    // Swapped out first, so pairs collected during a callback wait in entered_ and do not disturb
    // this loop.
    events_.swap(entered_);
    for (const Pair& e : events_) {
        Weak<Collider> trigger = e.first, other = e.second;
        // The trigger's side hears first; with two triggers the stored order stays.
        if (trigger && !trigger->isTrigger()) std::swap(trigger, other);
        if (Collider* t = trigger.get(); t && other) deliverSide(t, other.get());
        if (Collider* o = other.get(); o && trigger) deliverSide(o, trigger.get());
    }
    events_.clear();
}

void TriggerDelivery::deliverSide(Collider* self, Collider* other) {
    Weak<Collider> selfW(self), otherW(other);
    // The collider's object, then its body's when that is another one.
    Weak<GameObject> objects[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject())
        objects[1] = &rb->gameObject();
    std::vector<Weak<Component>>& comps = components_;
    for (const Weak<GameObject>& o : objects) {
        if (!o) continue;
        comps.clear();
        // A copy of the list, as a callback may add or remove components while it is walked.
        for (const auto& c : o->components()) comps.emplace_back(c.get());
        for (const Weak<Component>& c : comps) {
            if (!selfW || !otherW) return;
            if (Component* live = c.get(); live && !live->isDestroyed()) live->onTriggerEnter(*otherW.get());
        }
    }
}

} // namespace engine

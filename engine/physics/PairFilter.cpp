/*
 * Answers Bullet's broadphase by turning both objects into plain facts and handing these to
 * pairAllowed. side fills one half from the body or collider record, and allowed adds what
 * concerns the two together: layers and hierarchy.
 */
#include "engine/physics/PairFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return allowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                   static_cast<const btCollisionObject*>(p1->m_clientObject));
}

bool PairFilter::side(const btCollisionObject* o, PairSide& s, const GameObject*& object) const {
    if (const BodyRecord* b = records_.bodyOf(o)) {
        s.solid = !b->solids.empty();
        s.body = b;
        s.mass = b->component.mass();
        // The two flags differ for a body marked kinematic but not static: it moves without being
        // dynamic.
        s.dynamic = !o->isStaticOrKinematicObject();
        s.moving = !o->isStaticObject();
        object = &b->component.gameObject();
        return true;
    }
    // The user index is checked first because the collider record is dereferenced without a null
    // test.
    if (o->getUserIndex() != PhysicsRecords::kColliderObject) return false;
    const ColliderRecord* c = records_.colliderOf(o, -1);
    s.trigger = c->component.isTrigger();
    s.body = c->owner;
    // The mass is the owner's, yet dynamic stays false for a collider's own object, so the
    // light-body rule applies only through the body's object.
    s.mass = c->owner ? c->owner->component.mass() : 0.0f;
    s.controller = c->component.isController();
    s.moving = s.controller || c->owner;
    object = &c->component.gameObject();
    return true;
}

bool PairFilter::allowed(const btCollisionObject* a, const btCollisionObject* b) const {
    PairFacts f;
    const GameObject* oa = nullptr;
    const GameObject* ob = nullptr;
    // An object without a record gets no pair, and the object pointers below are set only when
    // both calls succeed.
    if (!side(a, f.a, oa) || !side(b, f.b, ob)) return false;
    f.layersCollide = world_.layersCollide(oa->layer(), ob->layer());
    // The hierarchy is walked only where a controller makes it matter.
    f.aCarriesB = f.a.controller && ob->transform().isChildOf(&oa->transform());
    f.bCarriesA = f.b.controller && oa->transform().isChildOf(&ob->transform());
    return pairAllowed(f);
}

} // namespace engine

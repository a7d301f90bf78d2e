#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

constexpr float kLongestRay = 100000.0f;

bool passes(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!c) return false;
    if (!(mask & Layers::mask(c->gameObject().layer()))) return false;
    return !(c->isTrigger() && triggers == QueryTriggerInteraction::Ignore);
}

// True when p lies inside or on the controller's capsule.
bool insideController(const CharacterController& cc, glm::vec3 p) {
    CharacterController::Bounds b = cc.bounds();
    float half = std::max(0.0f, b.extents.y - cc.radius());
    glm::vec3 d = p - b.center;
    d.y = std::max(0.0f, std::abs(d.y) - half);
    return glm::length(d) <= cc.radius() + 1e-3f;
}

} // namespace

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || !bt::finite(origin) || !bt::finite(direction) || glm::length(direction) < 1e-9f || !(maxDistance > 0.0f))
        return false;
    w->syncTransforms();
    glm::vec3 dir = glm::normalize(direction);
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * length);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        glm::vec3 origin;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const Rigidbody* ignore;
        Collider* found = nullptr;
        btVector3 normal;
        Callback(const PhysicsWorld& w, glm::vec3 o, LayerMask m, QueryTriggerInteraction t, const Rigidbody* i)
            : world(w), origin(o), mask(m), triggers(t), ignore(i) {}
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world.colliderOf(r.m_collisionObject, child);
            if (!passes(c, mask, triggers)) return m_closestHitFraction;
            if (ignore && c->owner_ == ignore) return m_closestHitFraction;
            if (c->isController() && insideController(static_cast<const CharacterController&>(*c), origin))
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            found = c;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };
    Callback cb(*w, origin, mask, triggers, ignore);
    // The default sub-simplex cast loses centimetres on large boxes (a road slab); GJK does not.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    w->world_->rayTest(from, to, cb);
    if (!cb.found) return false;
    hit.collider = cb.found;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(bt::vec(cb.normal));
    return true;
}

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(glm::vec3 centre, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || !bt::finite(centre) || !(radius > 0.0f) || !std::isfinite(radius)) return out;
    w->syncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(bt::pose(centre, glm::quat(1, 0, 0, 0)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld& world;
        const btCollisionObject* probe;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*>& out;
        Callback(const PhysicsWorld& w, const btCollisionObject* p, LayerMask m, QueryTriggerInteraction t,
                 std::vector<Collider*>& o)
            : world(w), probe(p), mask(m), triggers(t), out(o) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0.0f) return 0;
            bool probeIsA = w0->getCollisionObject() == probe;
            Collider* c = world.colliderOf(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           probeIsA ? index1 : index0);
            if (passes(c, mask, triggers)) out.push_back(c);
            return 0;
        }
    };
    Callback cb(*w, &probe, mask, triggers, out);
    w->world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace engine

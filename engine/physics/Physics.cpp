/*
 * Answers ray and sphere queries against the current physics world, calling syncTransforms()
 * before each. A ray first collects candidate objects from Bullet's broadphase, then rayShape()
 * tests each shape, child by child for compounds, and offers its hits to one RayQuery. That query
 * applies the filters and keeps the nearest accepted hit, which raycast() turns into distance,
 * point and normal. The sphere query instead runs a temporary probe through Bullet's contact test
 * and returns each collider once, ordered by id.
 */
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

// Bounds the ray's end point, so an infinite maxDistance still gives finite coordinates.
constexpr float kLongestRay = 100000.0f;

bool passes(const Collider* c, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!c) return false;
    if (!(mask & Layers::mask(c->gameObject().layer()))) return false;
    return !(c->isTrigger() && triggers == QueryTriggerInteraction::Ignore);
}

// True when p lies inside or on the controller's capsule.
bool insideController(const CharacterController& cc, glm::vec3 p) {
    CharacterController::Bounds b = cc.bounds();
    // Half the length of the capsule's straight part. With extents.y 0.9 and radius 0.3 it is 0.6,
    // so a point 0.8 above the centre is only 0.2 past the straight part and counts as inside.
    float half = std::max(0.0f, b.extents.y - cc.radius());
    glm::vec3 d = p - b.center;
    d.y = std::max(0.0f, std::abs(d.y) - half);
    return glm::length(d) <= cc.radius() + 1e-3f;
}

} // namespace

namespace {

// The nearest accepted hit of one ray so far, as a fraction of the ray.
struct RayQuery {
    glm::vec3 origin;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const Rigidbody* ignore;
    Collider* best = nullptr;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};

    // Filters run before the best hit is replaced, so a refused collider never hides an accepted
    // one behind it. The comparison is strict: of two equal fractions the first offered stays, and
    // a hit exactly at the ray's end (fraction 1) is not taken.
    bool consider(Collider* c, float f, glm::vec3 n) {
        if (f >= fraction || !passes(c, mask, triggers)) return false;
        // Catches colliders of the ignored body that sit in some other collision object, which
        // raycast()'s test per object lets through.
        if (ignore && c->attachedRigidbody() == ignore) return false;
        // A ray cast from within a character's capsule passes out of it instead of hitting it.
        if (c->isController() && insideController(static_cast<const CharacterController&>(*c), origin)) return false;
        best = c;
        fraction = f;
        normal = n;
        return true;
    }
};

// Bullet's own ray against one shape (capsules, hulls, meshes), reporting into the query.
struct ShapeRayCallback : btCollisionWorld::RayResultCallback {
    RayQuery& query;
    Collider* collider; // null for a triangle mesh object: found from the object
    const btCollisionObject* object;
    ShapeRayCallback(RayQuery& q, Collider* c, const btCollisionObject* o) : query(q), collider(c), object(o) {
        // Starting from the best fraction so far lets Bullet discard farther hits on this shape
        // early.
        m_closestHitFraction = q.fraction;
        // The default sub-simplex cast loses centimetres on large shapes; GJK does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction shrinks only for an accepted hit; after a refusal Bullet goes on looking as
        // far as before.
        if (query.consider(collider, r.m_hitFraction, glm::normalize(bt::vec(n)))) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

// Exact ray against a box: Bullet's casts miss large boxes (a road slab) now and then. A ray that
// starts inside does not hit.
bool rayBox(const btTransform& xf, btVector3 half, const btVector3& from, const btVector3& to, float& fraction,
            glm::vec3& normal) {
    // In the box's own space its faces are axis-aligned. The direction is not normalised, so the
    // values found below are already fractions of the ray.
    btTransform inv = xf.inverse();
    btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * (to - from);
    // The ray is inside the box between the last entry into a slab and the first exit from one.
    // For half extent 1 and a ray from x = -5 to x = 5, t1 is 0.4 and t2 is 0.6, so it enters at
    // 0.4 through the -x face.
    float enter = -1e30f, exit = 1e30f, sign = 0.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces cannot be divided by d[i]; it misses if it lies
        // outside them, and otherwise this axis sets no bound.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
    }
    // A negative entry means that the ray starts inside or that the box is behind it. No axis is
    // set when the ray has no length.
    if (axis < 0 || enter > exit || enter < 0.0f || enter > 1.0f) return false;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = bt::vec(xf.getBasis() * n);
    return true;
}

// Solves a t^2 + 2 b t + c = 0 for the nearer root, with t as a fraction of the ray. For radius 1
// at the origin and a ray from x = -5 to x = 5: a = 100, b = -50, c = 24, disc = 100, so t = (50 -
// 10) / 100 = 0.4. A positive b means the ray leads away from the centre.
bool raySphere(const btVector3& centre, float radius, const btVector3& from, const btVector3& to, float& fraction,
               glm::vec3& normal) {
    btVector3 d = to - from, m = from - centre;
    float a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c < 0.0f) return false; // inside
    float disc = b * b - a * c;
    if (disc < 0.0f || b > 0.0f) return false;
    float t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return false;
    fraction = t;
    normal = glm::normalize(bt::vec(m + d * t));
    return true;
}

// Collects the objects whose bounding boxes the broadphase finds on the ray; the exact tests come
// later. Bullet's tree walk reads the inverse direction, signs and length, so the constructor has
// to fill them before rayTest(). The buffer belongs to the caller and is cleared here, which keeps
// its capacity for the next ray.
struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& objects;
    Candidates(std::vector<const btCollisionObject*>& buffer, const btVector3& from, const btVector3& to)
        : objects(buffer) {
        objects.clear();
        btVector3 dir = (to - from).normalized();
        // A zero component gets a huge finite inverse in place of a division by zero.
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Boxes and spheres take the exact tests above, and other shapes go through Bullet's cast. The
// transform is that of the shape itself, which for a compound's child differs from the object's.
void rayShape(RayQuery& q, Collider* c, const btCollisionObject* object, const btCollisionShape* shape,
              const btTransform& xf, const btVector3& from, const btVector3& to) {
    if (!c) return;
    float f;
    glm::vec3 n;
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // Bullet stores box extents reduced by the collision margin; this getter gives the full
        // size.
        if (rayBox(xf, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), from, to, f, n)) q.consider(c, f, n);
        return;
    case SPHERE_SHAPE_PROXYTYPE:
        if (raySphere(xf.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), from, to, f, n))
            q.consider(c, f, n);
        return;
    default: {
        ShapeRayCallback cb(q, c, object);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(object), shape, xf, cb);
    }
    }
}

} // namespace

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    PhysicsWorld* w = PhysicsWorld::current();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!w || !bt::finite(origin) || !bt::finite(direction) || glm::length(direction) < 1e-9f || !(maxDistance > 0.0f))
        return false;
    w->syncTransforms();
    // Normalising makes the distance a world length whatever the length of the given direction.
    glm::vec3 dir = glm::normalize(direction);
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = bt::vec(origin), to = bt::vec(origin + dir * length);

    // Rays never nest, so one buffer serves them all (a car casts several every step).
    static std::vector<const btCollisionObject*> buffer;
    Candidates candidates(buffer, from, to);
    w->bulletWorld().getBroadphase()->rayTest(from, to, candidates);
    RayQuery q{origin, mask, triggers, ignore};
    for (const btCollisionObject* o : candidates.objects) {
        // The ignored body's own object holds only its solid colliders: none can be hit.
        if (ignore && w->bodyOf(o) == ignore) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // The child index also selects the collider, so the compound's child order and
            // colliderOf() have to agree; -1 stands for an object with a single shape.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                rayShape(q, w->colliderOf(o, i), o, compound->getChildShape(i),
                         o->getWorldTransform() * compound->getChildTransform(i), from, to);
        } else {
            rayShape(q, w->colliderOf(o, -1), o, shape, o->getWorldTransform(), from, to);
        }
    }
    // On a miss the caller's hit is left untouched.
    if (!q.best) return false;
    hit.collider = q.best;
    // The fraction is of the clamped length: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = q.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = q.normal;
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
    overlapSphere(centre, radius, out, mask, triggers);
    return out;
}

void Physics::overlapSphere(glm::vec3 centre, float radius, std::vector<Collider*>& out, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    // Cleared before the checks, so invalid input or the lack of a world gives an empty result,
    // not stale entries.
    out.clear();
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || !bt::finite(centre) || !(radius > 0.0f) || !std::isfinite(radius)) return;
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
            // A positive distance is a gap between the surfaces, so only touching or overlapping
            // shapes count.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe can be on either side of the pair; the collider and its child index must
            // both come from the other side.
            bool probeIsA = w0->getCollisionObject() == probe;
            Collider* c = world.colliderOf(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           probeIsA ? index1 : index0);
            if (passes(c, mask, triggers)) out.push_back(c);
            return 0;
        }
    };
    Callback cb(*w, &probe, mask, triggers, out);
    w->bulletWorld().contactTest(&probe, cb);
    // A collider can report several contact points. Sorting puts its repeats side by side, as
    // std::unique needs, and makes the order independent of the one in which Bullet found them.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace engine

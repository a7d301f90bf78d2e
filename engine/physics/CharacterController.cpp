/*
 * Moves an upright capsule by sweeping it through the Bullet world and turning the rest of the
 * motion along whatever blocks it. A move first pushes the capsule out of overlaps, then makes an
 * up, a sideways and a down pass, and only then writes the transform, the collision object, the
 * velocity and the flags. Sweeps and overlap tests share one filter for what may block. Hits
 * gather in a member list that each attempt clears and the report empties, so handlers run once
 * the new position is in place. The sweeps use the shape and object of the collider's physics
 * record, so these must exist first.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine {
namespace {
// Each turn of a pass costs one sweep; motion still left after the last turn is dropped.
constexpr int kMaxSlides = 4;

// A normal pointing straight up or down has no horizontal part and gives zero, which pass takes as
// the sign to stop.
glm::vec3 flatten(glm::vec3 n) {
    n.y = 0.0f;
    float len = glm::length(n);
    return len > 1e-5f ? n / len : glm::vec3(0.0f);
}
} // namespace

// Setting a size to the value it has keeps the capsule: rebuilding it costs a Bullet shape.
void CharacterController::setHeight(float h) {
    if (h == height_) return;
    height_ = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    shapeChanged();
}

void CharacterController::setCenter(glm::vec3 c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

// Both parameters are ignored: the capsule is neither scaled nor shaped differently for a dynamic
// body.
std::unique_ptr<btCollisionShape> CharacterController::buildShape(glm::vec3, bool) const {
    // Finiteness is tested apart because NaN would slip through the <= comparisons.
    if (!std::isfinite(radius_) || !std::isfinite(height_) || radius_ <= 0.0f || height_ <= 0.0f) {
        Log::error("CharacterController on '" + gameObject().name() + "' has a degenerate size; it is left out of physics");
        return nullptr;
    }
    // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. A height
    // below the diameter gives 0, a sphere.
    return std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2.0f * radius_));
}

CharacterController::Bounds CharacterController::bounds() const {
    // Never less than the radius, to match the sphere that buildShape makes of a capsule too short
    // for its caps.
    float half = std::max(height_, 2.0f * radius_) * 0.5f;
    return {transform().position() + center_, glm::vec3(radius_, half, radius_)};
}

bool CharacterController::accepts(const Collider* other) const {
    if (!other || other == this || other->isTrigger()) return false;
    if (const Rigidbody* body = other->attachedRigidbody(); body && passesThrough(!body->isKinematic(), body->mass()))
        return false;
    if (!world()->layersCollide(gameObject().layer(), other->gameObject().layer())) return false;
    // Colliders on child objects travel with the capsule and would otherwise block it.
    return !other->transform().isChildOf(&transform());
}

// Finds the nearest blocking hit within length along dir, a unit vector. When there is none, hit
// is left as it was.
bool CharacterController::sweep(glm::vec3 from, glm::vec3 dir, float length, SweepHit& hit) const {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const CharacterController& self;
        const btCollisionObject* own;
        glm::vec3 dir;
        SweepHit* out;
        Callback(const CharacterController& s, const btCollisionObject* o, glm::vec3 d, SweepHit* h)
            : self(s), own(o), dir(d), out(h) {}
        // Replaces Bullet's group and mask test, leaving layers to accepts; only the capsule's own
        // object is ruled out here.
        bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != own; }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a compound this index names the child shape hit, which tells apart the colliders
            // of one body.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = self.world()->colliderOf(r.m_hitCollisionObject, child);
            // Returning the fraction unchanged keeps the search range, so a refused collider does
            // not hide one behind it.
            if (!self.accepts(c)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            glm::vec3 normal = glm::normalize(bt::vec(n));
            // Contacts we are moving away from do not block.
            if (glm::dot(normal, dir) >= -1e-4f) return m_closestHitFraction;
            // Later hits must now be nearer than this one, so the last one stored is the nearest.
            m_closestHitFraction = r.m_hitFraction;
            out->collider = c;
            out->normal = normal;
            out->point = bt::vec(r.m_hitPointLocal);
            out->distance = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    const ColliderRecord& me = *physicsRecord();
    SweepHit found;
    Callback cb(*this, me.object.get(), dir, &found);
    btTransform a = bt::pose(from, glm::quat(1, 0, 0, 0));
    btTransform b = bt::pose(from + dir * length, glm::quat(1, 0, 0, 0));
    world()->bulletWorld().convexSweepTest(static_cast<const btConvexShape*>(me.shape.get()), a, b, cb, 0.0f);
    if (!found.collider) return false;
    // Until here the distance was a fraction of the sweep: 0.3 of a length of 2 becomes 0.6.
    found.distance *= length;
    hit = found;
    return true;
}

// Each round moves the centre out along the deepest contact only, then tests again, since that
// push may cause or cure other overlaps. Ends early once nothing overlaps.
glm::vec3 CharacterController::depenetrate(glm::vec3 centre) const {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const CharacterController& self;
        const btCollisionObject* own;
        float deepest = -1e-4f;
        glm::vec3 push{0.0f};
        Callback(const CharacterController& s, const btCollisionObject* o) : self(s), own(o) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            bool weAreA = w0->getCollisionObject() == own;
            const btCollisionObject* other = weAreA ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = self.world()->colliderOf(other, weAreA ? index1 : index0);
            if (!self.accepts(c) || cp.getDistance() >= deepest) return 0;
            deepest = cp.getDistance();
            glm::vec3 n = bt::vec(cp.m_normalWorldOnB);
            // The normal points from B towards A, so it is turned round when the capsule is B. A
            // distance of -0.05 gives a push of 0.05.
            push = (weAreA ? n : -n) * -deepest;
            return 0;
        }
    };
    btCollisionObject* own = physicsRecord()->object.get();
    for (int i = 0; i < 4; ++i) {
        // contactTest reads the pose from the object itself, so it must stand at the centre being
        // tried.
        placeObject(centre);
        Callback cb(*this, own);
        world()->bulletWorld().contactTest(own, cb);
        if (cb.push == glm::vec3(0.0f)) break;
        centre += cb.push;
    }
    return centre;
}

void CharacterController::placeObject(glm::vec3 centre) const {
    const ColliderRecord& me = *physicsRecord();
    me.object->setWorldTransform(bt::pose(centre, glm::quat(1, 0, 0, 0)));
    // Outside the world the object has no broadphase proxy whose box could be updated.
    if (me.objectInWorld) world()->bulletWorld().updateSingleAabb(me.object.get());
}

// Sorts the hit by height against the cap centres: with height 2 and radius 0.5, a contact lower
// than about 0.5 under the centre is Below. So a slope touched by the round bottom counts as
// Below, however steep.
void CharacterController::record(const SweepHit& hit, glm::vec3 centre, glm::vec3 dir, float travelled, int& flags) {
    float half = std::max(0.0f, height_ * 0.5f - radius_);
    if (hit.point.y < centre.y - half + 1e-3f) flags |= Below;
    else if (hit.point.y > centre.y + half - 1e-3f) flags |= Above;
    else flags |= Sides;
    // A collider is listed once per attempt, with its first hit; its later hits still add their
    // flags.
    for (const ControllerColliderHit& h : hits_)
        if (h.collider == hit.collider) return;
    hits_.push_back({this, hit.collider, hit.point, hit.normal, dir, travelled});
}

bool CharacterController::onFlatEdge(const SweepHit& hit, glm::vec3 centre, float cosSlope) const {
    // The capsule touches an edge with its round bottom, so the contact normal leans; what
    // counts is the surface just beyond the contact.
    glm::vec3 out(hit.point.x - centre.x, 0.0f, hit.point.z - centre.z);
    // A contact straight under the centre gives no outward direction to probe.
    if (glm::length(out) < 1e-4f) return false;
    // The ray starts 0.02 beyond the contact and 0.1 above it, and reaches 0.1 below it.
    glm::vec3 origin = hit.point + glm::normalize(out) * 0.02f + glm::vec3(0.0f, 0.1f, 0.0f);
    RaycastHit below;
    if (!Physics::raycast(origin, {0.0f, -1.0f, 0.0f}, below, 0.2f, Layers::kAll, QueryTriggerInteraction::Ignore))
        return false;
    return below.normal.y >= cosSlope && std::abs(below.point.y - hit.point.y) < 0.05f;
}

// The motion must not be zero, as it is normalized. Returns the centre reached; steep is changed
// only by a Down pass.
glm::vec3 CharacterController::pass(glm::vec3 centre, glm::vec3 motion, Pass kind, float edgeLimit, int& flags,
                                    bool& steep) {
    const float cosSlope = std::cos(slopeLimit * 0.017453292f);
    glm::vec3 remaining = motion;
    glm::vec3 first = glm::normalize(motion);
    for (int i = 0; i < kMaxSlides; ++i) {
        float dist = glm::length(remaining);
        if (dist < 1e-6f) break;
        glm::vec3 dir = remaining / dist;
        SweepHit hit;
        // Looks a skin width beyond the move, so a surface that the move would end too close to is
        // found as well.
        if (!sweep(centre, dir, dist + skinWidth, hit)) {
            centre += remaining;
            break;
        }
        // Stop where the gap to the surface, measured along its normal, is the skin width.
        float facing = std::max(0.1f, -glm::dot(dir, hit.normal));
        // Head on, a hit at 0.5 with a skin of 0.08 allows 0.42; at a facing of 0.5 the capsule
        // backs off 0.16 and gets 0.34. The clamp keeps it from moving backwards when it is
        // already inside the skin.
        float travel = std::clamp(hit.distance - skinWidth / facing, 0.0f, dist);
        centre += dir * travel;
        record(hit, centre, dir, travel, flags);
        remaining = dir * (dist - travel);
        glm::vec3 n = hit.normal;
        // A ceiling ends the lift; there is no sliding along it.
        if (kind == Pass::Up) break;
        if (kind == Pass::Down) {
            // Walkable ground, or the edge of a step no higher than the step offset.
            if (n.y >= cosSlope || (n.y > 0.0f && hit.point.y <= edgeLimit && onFlatEdge(hit, centre, cosSlope))) {
                // Clears what an earlier turn of this pass set: sliding off an edge onto good
                // ground is a good landing.
                steep = false;
                break; // landed on walkable ground
            }
            steep = true; // an edge or a steep slope: slide off it
        }
        // At a limit of 45 degrees cosSlope is about 0.707, so a normal with y 0.6 acts as an
        // upright wall and cannot be climbed.
        if (kind == Pass::Side && n.y < cosSlope) n = flatten(n); // walls and steep slopes block
        if (n == glm::vec3(0.0f)) break;
        // Only the part going into the surface is removed. Motion (1, 0, 0) against a walkable
        // normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0), which climbs the slope.
        float into = glm::dot(remaining, n);
        if (into < 0.0f) remaining -= into * n;
        // Sliding must not turn the move back on itself (corners).
        if (glm::dot(remaining, first) <= 0.0f) break;
    }
    return centre;
}

glm::vec3 CharacterController::attempt(glm::vec3 centre, glm::vec3 motion, float lift, int& flags, bool& steep) {
    float half = std::max(height_, 2.0f * radius_) * 0.5f;
    // Measured from the feet before any lift: feet at 0, a step of 0.3 and a skin of 0.08 give
    // 0.38.
    float edgeLimit = centre.y - half + stepOffset + skinWidth;
    // Hits, flags and steep start afresh, so a second attempt leaves no trace of the first.
    hits_.clear();
    flags = None;
    steep = false;
    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    float rise = std::max(0.0f, motion.y);
    float before = centre.y;
    if (rise + lift > 0.0f) centre = pass(centre, glm::vec3(0.0f, rise + lift, 0.0f), Pass::Up, edgeLimit, flags, steep);
    // The part of the lift really gained: a ceiling that stops a lift of 0.3 at 0.1 leaves 0.1,
    // and the down pass takes back just that besides the asked fall.
    float lifted = std::max(0.0f, centre.y - before - rise);
    if (glm::length(horizontal) > 0.0f) centre = pass(centre, horizontal, Pass::Side, edgeLimit, flags, steep);
    float drop = std::max(0.0f, -motion.y) + lifted;
    if (drop > 0.0f) centre = pass(centre, glm::vec3(0.0f, -drop, 0.0f), Pass::Down, edgeLimit, flags, steep);
    return centre;
}

int CharacterController::move(glm::vec3 motion) {
    if (!world() || !isActiveAndEnabled()) {
        Log::error("Character controller on '" + gameObject().name() + "' is not active and cannot move");
        return flags_;
    }
    // NaN would otherwise spread through the sweeps into the transform.
    if (!bt::finite(motion)) {
        Log::error("CharacterController on '" + gameObject().name() + "' was asked to move by a motion that is not a number; ignored");
        return flags_;
    }
    Transform& t = transform();
    glm::vec3 start = t.position() + center_;
    int flags = None;
    {
        PhysicsWorld::QueryBatch batch; // one sync for all the sweeps and probes of this move
        // There is no object when the shape was refused. Either way the last move's flags and
        // velocity stand.
        if (!physicsRecord()->object || glm::length(motion) < minMoveDistance) return flags_;
        glm::vec3 from = depenetrate(start);
        bool steep = false;
        // Walking lifts by the step offset first; a step that ends on an edge or a steep slope
        // is taken back and the move made flat.
        bool walking = isGrounded() && glm::length(glm::vec2(motion.x, motion.z)) > 1e-6f && motion.y <= 0.0f;
        glm::vec3 centre = attempt(from, motion, walking ? stepOffset : 0.0f, flags, steep);
        // Starts again from the same point, not from where the lifted attempt ended.
        if (walking && steep) centre = attempt(from, motion, 0.0f, flags, steep);
        // A step up and back down on flat ground leaves the height exactly as it was.
        if (std::abs(centre.y - start.y) < 1e-4f && std::abs(motion.y) < 1e-2f) centre.y = start.y;

        t.setPosition(centre - center_);
        // depenetrate left the object at the last place it tested.
        placeObject(centre);
        // Read after setPosition, so the record holds the version that belongs to the pose just
        // given to the object.
        physicsRecord()->lastChange = t.version();
        float dt = Time::deltaTime();
        // Taken from the distance really covered, including any push out of an overlap, not from
        // the motion asked for.
        velocity_ = dt > 0.0f ? (centre - start) / dt : glm::vec3(0.0f);
        flags_ = flags;
    }

    // Report after the move, checking each time that everything involved still lives. The
    // report's lists are kept for the next move, so walking allocates nothing; a move made from
    // inside a report (a handler moving the controller again) reports through lists of its own.
    if (reporting_) {
        std::vector<ControllerColliderHit> hits;
        std::vector<Weak<Component>> comps;
        report(hits, comps);
        return flags;
    }
    reporting_ = true;
    report(reportHits_, reportComponents_);
    reporting_ = false;
    // The local value, as a handler that moved the controller again has changed flags_.
    return flags;
}

void CharacterController::report(std::vector<ControllerColliderHit>& hits, std::vector<Weak<Component>>& comps) {
    hits.clear();
    // Taken out first because a move made by a handler clears and refills hits_.
    hits.swap(hits_);
    Weak<CharacterController> self(this);
    for (const ControllerColliderHit& h : hits) {
        Weak<Collider> touched(h.collider);
        comps.clear();
        // Weak copies, since a handler may add or destroy components while the list is walked.
        for (const auto& c : gameObject().components()) comps.emplace_back(c.get());
        for (const Weak<Component>& c : comps) {
            // If the touched collider is gone, the rest of this hit is skipped and the next hit is
            // still reported.
            if (!self || !touched) break;
            if (Component* live = c.get()) live->onControllerColliderHit(h);
        }
        if (!self) return;
    }
    comps.clear();
}

} // namespace engine

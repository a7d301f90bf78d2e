/*
 * Carries poses from Bullet to the scene's transforms. During a step Bullet calls AwakeReport for
 * moving bodies, which collects them in reported_; writeBack() then joins them with awake_, the
 * bodies moving last time, and writes their poses. Interpolated bodies also keep prev and cur,
 * which applyInterpolation() blends and showSimulationPose() replaces with cur again. After a pose
 * is written, the transform's new version goes into lastChange, which is how a move made by other
 * code is told apart.
 */
#include "engine/physics/BodyMotion.h"
#include "engine/physics/EraseOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
void AwakeReport::getWorldTransform(btTransform& out) const { out = body_.body->getWorldTransform(); }

// The pose passed in is ignored, as writeBack() reads the body itself. The reported flag keeps a
// body in the list once, however many times Bullet calls.
void AwakeReport::setWorldTransform(const btTransform&) {
    if (body_.registered && !body_.reported) motion_.reportMoved(&body_);
}

void BodyMotion::reportMoved(BodyRecord* b) {
    b->reported = true;
    reported_.push_back(b);
}

void BodyMotion::bodyAdded(BodyRecord* b) { interpolationChanged(b); }

void BodyMotion::bodyRemoved(BodyRecord* b) {
    if (b->reported) eraseOne(reported_, b);
    if (b->awake) eraseOne(awake_, b);
    b->reported = b->awake = false;
    eraseOne(interpolated_, b);
}

void BodyMotion::interpolationChanged(BodyRecord* b) {
    // A repeated call without a change does nothing; upper_bound keeps the list sorted by serial
    // even when a body turns interpolation on late.
    bool listed = std::find(interpolated_.begin(), interpolated_.end(), b) != interpolated_.end();
    bool wanted = b->registered && b->component.interpolation() == RigidbodyInterpolation::Interpolate;
    if (wanted && !listed)
        interpolated_.insert(std::upper_bound(interpolated_.begin(), interpolated_.end(), b,
                                              [](const BodyRecord* x, const BodyRecord* y) { return x->serial < y->serial; }),
                             b);
    else if (!wanted && listed)
        eraseOne(interpolated_, b);
}

void BodyMotion::writeBack() {
    // The bodies Bullet moved this step, and those that moved at the last one (they may just
    // have fallen asleep), in the order they joined.
    batch_.clear();
    for (BodyRecord* b : awake_) {
        b->awake = false;
        // A body in both lists is left to the loop below, so it enters the batch once.
        if (!b->reported) batch_.push_back(b);
    }
    awake_.clear();
    for (BodyRecord* b : reported_) {
        b->reported = false;
        batch_.push_back(b);
    }
    reported_.clear();
    std::sort(batch_.begin(), batch_.end(), [](const BodyRecord* a, const BodyRecord* b) { return a->serial < b->serial; });
    for (BodyRecord* b : batch_) {
        if (!b->inWorld || b->component.isKinematic() || b->faulted()) continue;
        btRigidBody& r = *b->body;
        bool interpolate = b->component.interpolation() == RigidbodyInterpolation::Interpolate;
        if (!r.isActive()) {
            // With prev equal to cur the blend stands still; otherwise a sleeping body would go on
            // swaying between its last two poses.
            if (interpolate) b->prev = b->cur;
            continue;
        }
        BodyPose p = b->objectPose();
        if (!bt::finite(p.position) || !bt::finite(p.rotation)) {
            Log::error("Rigidbody on '" + b->component.gameObject().name() + "' lost its pose in the solver; it stays static at its last good pose");
            // From now on faulted() is true and the write-back skips the body; lastGood still
            // holds the pose before.
            b->poseBad = true;
            sync_.applyBodyFlags(*b);
            continue;
        }
        b->lastGood = p;
        if (interpolate) {
            // Without history both ends are the new pose, so nothing slides in from an old place.
            b->prev = b->hasHistory ? b->cur : p;
            b->cur = p;
            b->hasHistory = true;
        }
        // Every step shows the simulated pose; the frame's last step then shows the blend.
        Transform& t = b->component.transform();
        t.setPositionAndRotation(p.position, p.rotation);
        b->lastChange = t.version();
        b->awake = true;
        awake_.push_back(b);
    }
}

template <class Pose>
void BodyMotion::showInterpolated(Pose pose) {
    for (BodyRecord* b : interpolated_) {
        if (!b->hasHistory || !b->inWorld || b->component.isKinematic() || b->faulted()) continue;
        Transform& t = b->component.transform();
        if (t.version() != b->lastChange) continue; // moved by code: the next sync places it
        pose(*b, t);
        b->lastChange = t.version();
    }
}

void BodyMotion::applyInterpolation(float alpha) {
    showInterpolated([alpha](BodyRecord& b, Transform& t) {
        // With prev at x = 2 and cur at x = 4, alpha 0.25 shows x = 2.5.
        t.setPositionAndRotation(glm::mix(b.prev.position, b.cur.position, alpha),
                                 glm::slerp(b.prev.rotation, b.cur.rotation, alpha));
    });
}

void BodyMotion::showSimulationPose() {
    showInterpolated([](BodyRecord& b, Transform& t) {
        t.setPositionAndRotation(b.cur.position, b.cur.rotation);
    });
}

} // namespace engine

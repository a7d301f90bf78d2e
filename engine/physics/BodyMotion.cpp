#include "engine/physics/BodyMotion.h"
#include "engine/physics/EraseOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {
void AwakeReport::getWorldTransform(btTransform& out) const { out = body_.body_->getWorldTransform(); }

void AwakeReport::setWorldTransform(const btTransform&) {
    if (body_.world_ && !body_.reported_) body_.world_->motion().reportMoved(&body_);
}

void BodyMotion::reportMoved(Rigidbody* b) {
    b->reported_ = true;
    reported_.push_back(b);
}

void BodyMotion::bodyAdded(Rigidbody* b) { interpolationChanged(b); }

void BodyMotion::bodyRemoved(Rigidbody* b) {
    if (b->reported_) eraseOne(reported_, b);
    if (b->awake_) eraseOne(awake_, b);
    b->reported_ = b->awake_ = false;
    eraseOne(interpolated_, b);
}

void BodyMotion::interpolationChanged(Rigidbody* b) {
    bool listed = std::find(interpolated_.begin(), interpolated_.end(), b) != interpolated_.end();
    bool wanted = b->world_ && b->interpolation_ == RigidbodyInterpolation::Interpolate;
    if (wanted && !listed)
        interpolated_.insert(std::upper_bound(interpolated_.begin(), interpolated_.end(), b,
                                              [](const Rigidbody* x, const Rigidbody* y) { return x->serial_ < y->serial_; }),
                             b);
    else if (!wanted && listed)
        eraseOne(interpolated_, b);
}

void BodyMotion::writeBack() {
    // The bodies Bullet moved this step, and those that moved at the last one (they may just
    // have fallen asleep), in the order they joined.
    batch_.clear();
    for (Rigidbody* b : awake_) {
        b->awake_ = false;
        if (!b->reported_) batch_.push_back(b);
    }
    awake_.clear();
    for (Rigidbody* b : reported_) {
        b->reported_ = false;
        batch_.push_back(b);
    }
    reported_.clear();
    std::sort(batch_.begin(), batch_.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->serial_ < b->serial_; });
    for (Rigidbody* b : batch_) {
        if (!b->inWorld_ || b->kinematic_ || b->isFaulted()) continue;
        btRigidBody& r = *b->body_;
        bool interpolate = b->interpolation_ == RigidbodyInterpolation::Interpolate;
        if (!r.isActive()) {
            if (interpolate) b->prev_ = b->cur_;
            continue;
        }
        Rigidbody::Pose p = b->objectPose();
        if (!bt::finite(p.position) || !bt::finite(p.rotation)) {
            Log::error("Rigidbody on '" + b->gameObject().name() + "' lost its pose in the solver; it stays static at its last good pose");
            b->poseBad_ = true;
            sync_.applyBodyFlags(b);
            continue;
        }
        b->lastGood_ = p;
        if (interpolate) {
            b->prev_ = b->hasHistory_ ? b->cur_ : p;
            b->cur_ = p;
            b->hasHistory_ = true;
        }
        // Every step shows the simulated pose; the frame's last step then shows the blend.
        Transform& t = b->transform();
        t.setPositionAndRotation(p.position, p.rotation);
        b->lastChange_ = t.version();
        b->awake_ = true;
        awake_.push_back(b);
    }
}

template <class Pose>
void BodyMotion::showInterpolated(Pose pose) {
    for (Rigidbody* b : interpolated_) {
        if (!b->hasHistory_ || !b->inWorld_ || b->kinematic_ || b->isFaulted()) continue;
        Transform& t = b->transform();
        if (t.version() != b->lastChange_) continue; // moved by code: the next sync places it
        pose(*b, t);
        b->lastChange_ = t.version();
    }
}

void BodyMotion::applyInterpolation(float alpha) {
    showInterpolated([alpha](Rigidbody& b, Transform& t) {
        t.setPositionAndRotation(glm::mix(b.prev_.position, b.cur_.position, alpha),
                                 glm::slerp(b.prev_.rotation, b.cur_.rotation, alpha));
    });
}

void BodyMotion::showSimulationPose() {
    showInterpolated([](Rigidbody& b, Transform& t) {
        t.setPositionAndRotation(b.cur_.position, b.cur_.rotation);
    });
}

} // namespace engine

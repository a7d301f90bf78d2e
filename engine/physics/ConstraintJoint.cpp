/*
 * Builds the Bullet constraint lazily, just before a step, and rebuilds it when a body behind it
 * changes. A changed setting drops both the constraint and the stored frame, and prepareStep makes
 * them anew from the poses of that moment. A rebuilt body drops the constraint alone, so the frame
 * and its zero pose survive.
 */
#include "engine/physics/ConstraintJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

ConstraintJoint::ConstraintJoint() = default;
// Once ~Joint runs, a virtual call reaches only the empty base dropConstraint, so the constraint
// has to go here.
ConstraintJoint::~ConstraintJoint() { dropConstraint(); }

void ConstraintJoint::setAxis(glm::vec3 local) {
    if (!bt::finite(local) || glm::length(local) < 1e-6f) {
        Log::error("Joint on '" + gameObject().name() + "' was given a zero axis; ignored");
        return;
    }
    axis_ = glm::normalize(local);
    settingsChanged();
}

void ConstraintJoint::settingsChanged() {
    frameSet_ = false;
    dropConstraint();
}

void ConstraintJoint::dropConstraint() {
    if (!constraint_) return;
    // Bullet's world holds a raw pointer, so removal comes before the reset; world_ is null once
    // that world is gone.
    if (world_) world_->bulletWorld().removeConstraint(constraint_.get());
    constraint_.reset();
}

void ConstraintJoint::prepareStep(float) {
    Rigidbody* a = body();
    Rigidbody* b = connectedBody();
    const BodyRecord* ra = a ? a->record() : nullptr;
    const BodyRecord* rb = b ? b->record() : nullptr;
    if (!ra || !ra->inWorld || (b && (!rb || !rb->inWorld))) {
        dropConstraint();
        return;
    }
    // The generation catches a body rebuilt behind an unchanged Rigidbody pointer.
    if (constraint_ && (builtA_ != a || builtB_ != b || genA_ != ra->generation || (b && genB_ != rb->generation)))
        dropConstraint();
    if (constraint_) {
        applyLimits(*constraint_);
        return;
    }
    resolveAutoAnchor();
    auto pa = a->objectPose();
    if (!frameSet_) {
        // Any frame whose chosen column is the axis.
        glm::vec3 ax = axis_;
        // A helper near the axis would make the cross product vanish, so an axis such as (0, 1, 0)
        // takes x instead.
        glm::vec3 helper = std::abs(ax.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        glm::vec3 p = glm::normalize(glm::cross(helper, ax));
        glm::vec3 q = glm::cross(ax, p);
        glm::mat3 m;
        // Cyclic placement keeps the matrix right-handed, as quat_cast needs: for column 2, p goes
        // to 0 and q to 1.
        int col = axisColumn();
        m[col] = ax;
        m[(col + 1) % 3] = p;
        m[(col + 2) % 3] = q;
        basisA_ = glm::quat_cast(m);
        glm::quat qb = b ? b->objectPose().rotation : glm::quat(1, 0, 0, 0);
        // Gives both frames the same world rotation now, which makes this pose the zero.
        basisB_ = glm::inverse(qb) * pa.rotation * basisA_;
        pivotB_ = connectedAnchor() * (b ? b->transform().lossyScale() : glm::vec3(1.0f));
        frameSet_ = true;
    }
    btRigidBody& bodyA = *ra->body;
    btRigidBody& bodyB = b ? *rb->body : btTypedConstraint::getFixedBody();
    // Bullet measures frames from the centre of mass, hence the subtraction of builtCom.
    btTransform frameA(bt::quat(basisA_), bt::vec(anchor() * transform().lossyScale() - ra->builtCom));
    btTransform frameB(bt::quat(basisB_), bt::vec(pivotB_ - (b ? rb->builtCom : glm::vec3(0.0f))));
    constraint_ = makeConstraint(bodyA, bodyB, frameA, frameB);
    applyLimits(*constraint_);
    world_->bulletWorld().addConstraint(constraint_.get(), true);
    builtA_ = a;
    builtB_ = b;
    genA_ = ra->generation;
    genB_ = b ? rb->generation : 0;
}

} // namespace engine

#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

glm::mat3 skew(glm::vec3 r) { return glm::mat3(glm::vec3(0, r.z, -r.y), glm::vec3(-r.z, 0, r.x), glm::vec3(r.y, -r.x, 0)); }

glm::mat3 diag(glm::vec3 d) { return glm::mat3(glm::vec3(d.x, 0, 0), glm::vec3(0, d.y, 0), glm::vec3(0, 0, d.z)); }

// How an impulse at a world point changes that point's velocity, for one body.
glm::mat3 pointMass(const glm::vec3& invMass, const glm::mat3& invInertia, glm::vec3 r) {
    glm::mat3 s = skew(r);
    return diag(invMass) - s * invInertia * s;
}

glm::vec3 clampEach(glm::vec3 v, glm::vec3 limit) { return glm::clamp(v, -limit, limit); }

} // namespace

void ConfigurableJoint::prepareStep(float dt) {
    Rigidbody* a = body();
    if (!a || !a->simulating()) return;
    Rigidbody* b = connectedBody();
    resolveAutoAnchor();
    if (!restSet_) {
        glm::quat qb = b ? b->objectPose().rotation : glm::quat(1, 0, 0, 0);
        restRelative_ = glm::inverse(qb) * a->objectPose().rotation;
        restSet_ = true;
    }
    driveLinear(*a, b, dt);
    driveAngular(*a, b, dt);
    limitLinear(*a, b, dt);
}

void ConfigurableJoint::driveLinear(Rigidbody& a, Rigidbody* b, float dt) {
    const JointDrive* drives[3] = {&xDrive, &yDrive, &zDrive};
    const JointMotion motions[3] = {xMotion, yMotion, zMotion};
    glm::vec3 k(0.0f), c(0.0f), fmax(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (motions[i] == JointMotion::Locked) continue;
        k[i] = drives[i]->positionSpring;
        c[i] = drives[i]->positionDamper;
        fmax[i] = drives[i]->maximumForce;
    }
    if (k == glm::vec3(0.0f) && c == glm::vec3(0.0f)) return;
    glm::mat3 rot = glm::mat3_cast(a.objectPose().rotation);
    glm::vec3 pa = anchorWorld(), pb = connectedAnchorWorld();
    glm::vec3 e = pa - (pb + rot * targetPosition);
    glm::vec3 vb = b ? b->getPointVelocity(pb) : glm::vec3(0.0f);
    glm::vec3 va = a.getPointVelocity(pa) - rot * targetVelocity;
    glm::mat3 mass = pointMass(glm::vec3(a.inverseMass()), a.inverseInertiaWorld(), pa - a.worldCenterOfMass());
    if (b && b->simulating())
        mass += pointMass(glm::vec3(b->inverseMass()), b->inverseInertiaWorld(), pb - b->worldCenterOfMass());
    // Implicit spring-damper: the impulse that makes the velocity after it satisfy the drive. The
    // spring looks at where the anchors will be at the end of the step; a connected body moved by
    // code (kinematic) is already where it will be then, so only this body's motion counts there,
    // while the damper always works on the relative motion.
    glm::vec3 vSpring = b && b->simulating() ? va - vb : va;
    glm::mat3 gk = rot * diag(dt * dt * k) * glm::transpose(rot);
    glm::mat3 gc = rot * diag(dt * c) * glm::transpose(rot);
    glm::mat3 kd = rot * diag(dt * k) * glm::transpose(rot);
    glm::vec3 impulse = glm::inverse(glm::mat3(1.0f) + (gk + gc) * mass) * (-(kd * e) - gk * vSpring - gc * (va - vb));
    impulse = rot * clampEach(glm::transpose(rot) * impulse, fmax * dt);
    if (!bt::finite(impulse)) return;
    a.applyImpulseAt(impulse, pa);
    if (b && b->simulating()) b->applyImpulseAt(-impulse, pb);
}

void ConfigurableJoint::driveAngular(Rigidbody& a, Rigidbody* b, float dt) {
    glm::vec3 k(angularXDrive.positionSpring, angularYZDrive.positionSpring, angularYZDrive.positionSpring);
    glm::vec3 c(angularXDrive.positionDamper, angularYZDrive.positionDamper, angularYZDrive.positionDamper);
    glm::vec3 fmax(angularXDrive.maximumForce, angularYZDrive.maximumForce, angularYZDrive.maximumForce);
    if (k == glm::vec3(0.0f) && c == glm::vec3(0.0f)) return;
    glm::quat qa = a.objectPose().rotation;
    glm::quat qb = b ? b->objectPose().rotation : glm::quat(1, 0, 0, 0);
    glm::mat3 rot = glm::mat3_cast(qa);
    glm::quat err = qb * restRelative_ * targetRotation * glm::inverse(qa);
    if (err.w < 0.0f) err = -err;
    glm::vec3 axis(err.x, err.y, err.z);
    float s = glm::length(axis);
    glm::vec3 theta = s > 1e-7f ? axis / s * (2.0f * std::atan2(s, err.w)) : glm::vec3(0.0f);
    glm::vec3 wb = b ? b->angularVelocity() : glm::vec3(0.0f);
    glm::vec3 wa = a.angularVelocity() - rot * targetAngularVelocity;
    glm::vec3 wSpring = b && b->simulating() ? wa - wb : wa; // as for the linear drive
    glm::mat3 inv = a.inverseInertiaWorld();
    if (b && b->simulating()) inv += b->inverseInertiaWorld();
    glm::mat3 gk = rot * diag(dt * dt * k) * glm::transpose(rot);
    glm::mat3 gc = rot * diag(dt * c) * glm::transpose(rot);
    glm::mat3 kd = rot * diag(dt * k) * glm::transpose(rot);
    glm::vec3 impulse = glm::inverse(glm::mat3(1.0f) + (gk + gc) * inv) * (kd * theta - gk * wSpring - gc * (wa - wb));
    impulse = rot * clampEach(glm::transpose(rot) * impulse, fmax * dt);
    if (!bt::finite(impulse)) return;
    a.applyTorqueImpulse(impulse);
    if (b && b->simulating()) b->applyTorqueImpulse(-impulse);
}

void ConfigurableJoint::limitLinear(Rigidbody& a, Rigidbody* b, float dt) {
    const JointMotion motions[3] = {xMotion, yMotion, zMotion};
    if (motions[0] == JointMotion::Free && motions[1] == JointMotion::Free && motions[2] == JointMotion::Free) return;
    glm::vec3 pa = anchorWorld(), pb = connectedAnchorWorld();
    glm::vec3 e = pa - pb;
    glm::mat3 mass = pointMass(glm::vec3(a.inverseMass()), a.inverseInertiaWorld(), pa - a.worldCenterOfMass());
    bool bDynamic = b && b->simulating();
    if (bDynamic) mass += pointMass(glm::vec3(b->inverseMass()), b->inverseInertiaWorld(), pb - b->worldCenterOfMass());
    // The velocity at the end of the step as far as we can tell now: gravity still comes.
    glm::vec3 fall = (a.gravity() - (b ? b->gravity() : glm::vec3(0.0f))) * dt;
    // A kinematic connected body is already at its end-of-step pose (see driveLinear).
    auto relVelocity = [&] { return a.getPointVelocity(pa) - (bDynamic ? b->getPointVelocity(pb) : glm::vec3(0.0f)) + fall; };
    auto apply = [&](glm::vec3 dir, float vNow, float vTarget) {
        float lambda = (vTarget - vNow) / std::max(1e-9f, glm::dot(dir, mass * dir));
        if (lambda >= 0.0f) return;
        a.applyImpulseAt(lambda * dir, pa);
        if (bDynamic) b->applyImpulseAt(-lambda * dir, pb);
    };
    // One bound along dir: the velocity along it that lands on the bound at the end of the step;
    // a joint already past it is brought back over a few steps rather than in one jolt.
    auto push = [&](glm::vec3 dir, float distance, float bound) {
        float v = glm::dot(relVelocity(), dir);
        if (distance + v * dt <= bound) return;
        apply(dir, v, (bound - distance) / dt * (distance > bound ? 0.8f : 1.0f));
    };
    float r = std::max(0.0f, linearLimit.limit);
    bool sphere = motions[0] == JointMotion::Limited && motions[1] == JointMotion::Limited && motions[2] == JointMotion::Limited;
    if (sphere) {
        // Sideways motion carries the point outwards too (it moves on a chord), so the radial
        // target leaves room for it.
        float d = glm::length(e);
        if (d < 1e-6f) return;
        glm::vec3 n = e / d;
        glm::vec3 v = relVelocity();
        if (glm::length(e + v * dt) <= r) return;
        float vn = glm::dot(v, n);
        float side = glm::length(v - vn * n) * dt;
        float reach = side < r ? std::sqrt(r * r - side * side) : 0.0f;
        apply(n, vn, (reach - d) / dt * (d > r ? 0.8f : 1.0f));
        return;
    }
    glm::mat3 rot = glm::mat3_cast(a.objectPose().rotation);
    for (int i = 0; i < 3; ++i) {
        if (motions[i] == JointMotion::Free) continue;
        float bound = motions[i] == JointMotion::Locked ? 0.0f : r;
        glm::vec3 axis = rot[i];
        float d = glm::dot(e, axis);
        // Either side of the axis is a bound.
        push(axis, d, bound);
        push(-axis, -d, bound);
    }
}

} // namespace engine

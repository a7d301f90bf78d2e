/*
 * Passes changes of a collider on to the world's sync, which does the rebuilding and placing.
 * Dirty flags are set even without a world, so a change made while disabled is kept until the
 * collider joins one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
} // namespace

Collider::Collider() : id_(g_nextId++) {}

Collider::~Collider() {
    if (world_) world_->sync().removeCollider(this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ownerDirty_ = true;
    if (world_) world_->sync().colliderChanged(this);
}

// The search starts at the collider's own object and skips disabled bodies, so a collider under
// one can belong to a body further up. Controllers never have one.
Rigidbody* Collider::attachedRigidbody() const {
    if (isController()) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->sync().colliderChanged(this);
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->sync().addCollider(this);
}

void Collider::onDisable() {
    if (world_) world_->sync().removeCollider(this);
}

void Collider::onTransformParentChanged() {
    ownerDirty_ = true;
    if (world_) world_->sync().colliderChanged(this);
}

void Collider::poseChanged(GameObject&) {
    if (world_) world_->sync().colliderMoved(this);
}

void Collider::layerChanged(GameObject&) {
    // A layer change takes the same route as a move, not that of a shape or owner change.
    if (world_) world_->sync().colliderMoved(this);
}

} // namespace engine

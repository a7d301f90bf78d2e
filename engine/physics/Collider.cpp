#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
} // namespace

Collider::Collider() : id_(g_nextId++) {}

Collider::~Collider() {
    if (!world_) return;
    if (inPlay_) gameObject().removeWatcher(this);
    world_->sync().releaseCollider(recordId_);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (inPlay_) world_->sync().colliderOwnerChanged(recordId_);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isController()) return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

ColliderRecord* Collider::physicsRecord() const { return world_ ? world_->sync().records().collider(recordId_) : nullptr; }

void Collider::shapeChanged() {
    if (inPlay_) world_->sync().colliderShapeChanged(recordId_);
}

void Collider::joinWorld() {
    if (isActiveAndEnabled()) onEnable();
}

void Collider::onEnable() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || inPlay_) return;
    if (world_ != w) {
        // A record in another world is let go of: it cannot be in play in two.
        if (world_) world_->sync().releaseCollider(recordId_);
        world_ = w;
        recordId_ = {};
    }
    recordId_ = w->sync().addCollider(*this, *this, recordId_);
    inPlay_ = true;
    gameObject().addWatcher(this);
}

void Collider::onDisable() {
    if (!inPlay_) return;
    world_->sync().removeCollider(recordId_);
    gameObject().removeWatcher(this);
    inPlay_ = false;
}

void Collider::worldGone() {
    if (inPlay_) gameObject().removeWatcher(this);
    inPlay_ = false;
    world_ = nullptr;
    recordId_ = {};
}

void Collider::onTransformParentChanged() {
    if (inPlay_) world_->sync().colliderOwnerChanged(recordId_);
}

void Collider::poseChanged(GameObject&) {
    if (inPlay_) world_->sync().colliderMoved(recordId_);
}

void Collider::layerChanged(GameObject&) {
    if (inPlay_) world_->sync().colliderMoved(recordId_);
}

} // namespace engine

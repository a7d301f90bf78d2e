/*
 * Turns component events into notices for the physics sync and does no Bullet work itself. Changes
 * go to BodySync under the record id while the link is in play. Joining and leaving a world also
 * start and stop the watching of the game object that brings pose and layer changes.
 */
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
    if (link_.inPlay()) gameObject().removeWatcher(this);
    link_.release();
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (BodySync* s = link_.playing()) s->colliderOwnerChanged(link_.id());
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isController()) return nullptr;
    // The search starts on the collider's own object, and a disabled body does not end it: one
    // further up can still be found.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::shapeChanged() {
    if (BodySync* s = link_.playing()) s->colliderShapeChanged(link_.id());
}

void Collider::joinWorld() {
    if (isActiveAndEnabled()) onEnable();
}

void Collider::onEnable() {
    if (link_.join(*this, static_cast<ColliderHooks&>(*this))) gameObject().addWatcher(this);
}

void Collider::onDisable() {
    if (link_.leave()) gameObject().removeWatcher(this);
}

void Collider::worldGone() {
    if (link_.inPlay()) gameObject().removeWatcher(this);
    link_.forget();
}

void Collider::onTransformParentChanged() {
    if (BodySync* s = link_.playing()) s->colliderOwnerChanged(link_.id());
}

void Collider::poseChanged(GameObject&) {
    if (BodySync* s = link_.playing()) s->colliderMoved(link_.id());
}

void Collider::layerChanged(GameObject&) {
    // Reported like a move, because ColliderSync::placeMoved also compares the layer with the
    // built one.
    if (BodySync* s = link_.playing()) s->colliderMoved(link_.id());
}

} // namespace engine

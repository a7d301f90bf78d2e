/*
 * Readies a physics body for being held and tracks how it moves. awake guarantees a Rigidbody,
 * start caches the base joint and claims the listed handles, and each physics step records the
 * velocities. OnGrabStart stores the body's settings in the m_base fields before overriding them
 * and OnGrabEnd writes them back, so the two must alternate: a second start without an end would
 * save the held settings as the originals.
 */
#include "game/handling/DraggableRigidbody.h"

#include "engine/core/GameObject.h"
#include "game/handling/AudioSourceExtension.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Grabbex {

void DraggableRigidbody::awake() {
    if (!gameObject().getComponent<engine::Rigidbody>()) gameObject().addComponent<engine::Rigidbody>();
}

void DraggableRigidbody::start() {
    _baseJoint = gameObject().getComponent<engine::Joint>();
    for (const auto& h : m_handles)
        if (h) h->SetRigidbodyDrag(this);
    OnStart();
}

void DraggableRigidbody::fixedUpdate() {
    PreFixedUpdate();
    if (engine::Rigidbody* rb = GetRigidbody()) {
        // Recorded between the two hooks, so PreFixedUpdate still sees the previous step's
        // velocities and OnFixedUpdate sees the new ones.
        m_lastAngularVelocity = rb->angularVelocity();
        m_lastVelocity = rb->velocity();
    }
    OnFixedUpdate();
}

engine::Rigidbody* DraggableRigidbody::GetRigidbody() const {
    // Looked up on first use and again whenever the weak reference is empty; the member is mutable
    // so that const callers can fill it.
    if (!_rigidbody) _rigidbody = gameObject().getComponent<engine::Rigidbody>();
    return _rigidbody.get();
}

float DraggableRigidbody::m_lastForce() const {
    return std::max(glm::length(m_lastVelocity), glm::length(m_lastAngularVelocity));
}

bool DraggableRigidbody::IsFixed() const {
    const DraggableRigidbody* body = this;
    // The chain never loops back in good scene data; a bad one counts as fixed rather than hang.
    std::vector<const DraggableRigidbody*> seen;
    // With A jointed to B and B back to A, the third pass finds A in the list and leaves the loop.
    while (std::find(seen.begin(), seen.end(), body) == seen.end()) {
        seen.push_back(body);
        engine::Joint* joint = body->BaseJoint();
        engine::Rigidbody* connected = joint ? joint->connectedBody() : nullptr;
        if (!connected) {
            engine::Rigidbody* own = body->GetRigidbody();
            return own && own->isKinematic();
        }
        const DraggableRigidbody* next = connected->gameObject().getComponent<DraggableRigidbody>();
        if (!next) return connected->isKinematic();
        body = next;
    }
    return true;
}

void DraggableRigidbody::FindHandles() {
    for (DraggableRigidbodyHandle* h : gameObject().getComponentsInChildren<DraggableRigidbodyHandle>()) {
        bool listed = std::any_of(m_handles.begin(), m_handles.end(), [h](const auto& w) { return w == h; });
        if (!listed) m_handles.emplace_back(h);
    }
}

IDraggableRigidbodyHandle* DraggableRigidbody::GetHandle(glm::vec3 position) {
    IDraggableRigidbodyHandle* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& w : m_handles) {
        DraggableRigidbodyHandle* h = w.get();
        if (!h) continue;
        float d = glm::distance(h->Position(), position);
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best ? best : this;
}

void DraggableRigidbody::OnGrabStart(IDraggableRigidbodyHandle* handle) {
    _isGrabing = true;
    if (engine::Rigidbody* rb = GetRigidbody()) {
        m_baseInterpolation = rb->interpolation();
        m_baseCollisionDetectionMode = rb->collisionDetectionMode();
        m_baseUseGravity = rb->useGravity();
        rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
        rb->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
        rb->setUseGravity(false);
    }
    if (handle) AudioSourceExtension::PlayAtPosition(m_onGrabClips, handle->Position(), 1.0f, false);
}

void DraggableRigidbody::OnGrabEnd(IDraggableRigidbodyHandle* handle, bool throwed, glm::vec3 velocity) {
    _isGrabing = false;
    engine::Rigidbody* rb = GetRigidbody();
    if (rb) {
        rb->setInterpolation(m_baseInterpolation);
        rb->setCollisionDetectionMode(m_baseCollisionDetectionMode);
        rb->setUseGravity(m_baseUseGravity);
    }
    // The settings are already restored here, so a plain drop gets them back too, but no impulse
    // and no release clip.
    if (!throwed || !rb) return;
    glm::vec3 impulse = 20.0f * velocity;
    float cap = 10.0f * rb->mass();
    // With mass 2 and a release vector 1.5 long, the impulse is 30 and the cap 20: a fixed body
    // gets 20, a loose one the full 30. An impulse longer than the cap has a non-zero length, so
    // normalize is well defined.
    if (IsFixed() && glm::length(impulse) > cap) impulse = glm::normalize(impulse) * cap;
    rb->addForce(impulse, engine::ForceMode::Impulse);
    if (handle) AudioSourceExtension::PlayAtPosition(m_onReleaseClips, handle->Position(), 1.0f, false);
}

} // namespace Grabbex

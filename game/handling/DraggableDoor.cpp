/*
 * Runs a door that is locked by making its body kinematic. Grabbing a locked door unlocks it;
 * PreFixedUpdate() locks it again once it is let go and back at its closed pose. Both changes play
 * a clip on the handle source, while update() fits the volume of the dragging source to the door's
 * speed.
 */
#include "game/handling/DraggableDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/handling/AudioSourceExtension.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Grabbex {

float DraggableDoor::AngleMagnitude(glm::vec3 e) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Brings the angle into 0..360, and the next line into -180..180: 350 becomes -10, so a
        // small turn either way counts as small.
        float a = std::clamp(e[i] - 360.0f * std::floor(e[i] / 360.0f), 0.0f, 360.0f);
        if (a > 180.0f) a -= 360.0f;
        sum += a * a;
    }
    return std::sqrt(sum);
}

engine::AudioSource* DraggableDoor::HandleAudioSource() {
    if (!_handleAudioSource) {
        auto sources = gameObject().getComponents<engine::AudioSource>();
        // The object's first source is the dragging one, so the handle takes the second; the order
        // of the components matters.
        if (sources.size() >= 2) {
            _handleAudioSource = sources[1];
        } else {
            auto* s = gameObject().addComponent<engine::AudioSource>();
            s->playOnAwake = false;
            s->spatialBlend = 1.0f;
            s->maxDistance = 10.0f;
            _handleAudioSource = s;
        }
    }
    return _handleAudioSource.get();
}

engine::AudioSource* DraggableDoor::DragingAudioSource() {
    if (!_dragingAudioSource) _dragingAudioSource = gameObject().getComponent<engine::AudioSource>();
    return _dragingAudioSource.get();
}

bool DraggableDoor::IsOpened() const {
    const engine::Transform& t = transform();
    switch (m_type) {
    case Type::Rotation:
        // Rotation is compared in degrees, with 1 degree of tolerance; position in local units,
        // with 0.025.
        return std::abs(AngleMagnitude(t.localEulerAngles()) - AngleMagnitude(m_closedLocalRotation)) > 1.0f;
    case Type::Position: return glm::distance(t.localPosition(), m_closedLocalPosition) > 0.025f;
    }
    return false;
}

bool DraggableDoor::IsLocked() const {
    engine::Rigidbody* rb = GetRigidbody();
    return rb && rb->isKinematic();
}

void DraggableDoor::SetLocked(bool locked) {
    if (engine::Rigidbody* rb = GetRigidbody()) rb->setKinematic(locked);
}

void DraggableDoor::OnStart() {
    // The start test reads the rotation for both types.
    if (AngleMagnitude(transform().localEulerAngles()) < 1.0f) SetLocked(true);
}

void DraggableDoor::OnGrabStart(IDraggableRigidbodyHandle* handle) {
    DraggableRigidbody::OnGrabStart(handle);
    // A door already unlocked gives no opening sound.
    if (!IsLocked()) return;
    AudioSourceExtension::PlayOneShot(HandleAudioSource(), m_openHandleClips);
    SetLocked(false);
}

void DraggableDoor::PreFixedUpdate() { CheckIsClosed(); }

void DraggableDoor::CheckIsClosed() {
    // The lock test comes first and makes the closing sound play once per closing. A held door is
    // not locked, even at its closed pose.
    if (IsLocked() || IsGrabing() || IsOpened()) return;
    SetLocked(true);
    AudioSourceExtension::PlayOneShot(HandleAudioSource(),
                                      m_lastForce() > m_heavyThreshold ? m_closeHeavyClips : m_closeLightClips);
}

void DraggableDoor::update() {
    engine::AudioSource* drag = DragingAudioSource();
    engine::Rigidbody* rb = GetRigidbody();
    if (!drag || !rb) return;
    // Full volume is reached at 3 radians per second when turning, or 1 unit per second when
    // sliding.
    float speed = m_type == Type::Rotation ? glm::length(rb->angularVelocity()) / 3.0f : glm::length(rb->velocity());
    // The share of the gap closed this frame: a sixth at 60 frames per second, all of it from 0.1
    // seconds on. The clamp keeps a long frame from overshooting.
    float t = engine::math::clamp01(10.0f * engine::Time::deltaTime());
    drag->volume += (std::min(speed, 1.0f) - drag->volume) * t;
}

} // namespace Grabbex

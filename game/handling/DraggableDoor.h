#pragma once
// A hinged door or a sliding part (drawer, hatch) that locks itself: kinematic while closed,
// unlocked with a handle sound when grabbed, a drag sound whose loudness follows its speed, and
// locked again with a heavy or light closing sound when it comes back to its closed pose.
#include "engine/audio/AudioSource.h"
#include "game/handling/DraggableRigidbody.h"

namespace Grabbex {

class DraggableDoor : public DraggableRigidbody {
public:
    // How openness is measured: the distance from the closed position (a sliding part) or the
    // angle from the closed rotation (a hinged door).
    enum class Type { Position = 0, Rotation = 1 };

    // A closing faster than this (m_lastForce) sounds heavy.
    float m_heavyThreshold = 1.0f;
    Type m_type = Type::Position;
    glm::vec3 m_closedLocalPosition{0.0f};
    glm::vec3 m_closedLocalRotation{0.0f}; // Euler degrees
    std::vector<engine::ClipRef> m_openHandleClips;
    std::vector<engine::ClipRef> m_closeLightClips;
    std::vector<engine::ClipRef> m_closeHeavyClips;

    // The length of a pose's Euler angles, each taken the short way round (-180 to 180).
    static float AngleMagnitude(glm::vec3 eulerDegrees);

    // Plays the handle and closing sounds: the object's second sound source, else one added.
    engine::AudioSource* HandleAudioSource();
    // The drag sound (expected to loop): the object's first sound source.
    engine::AudioSource* DragingAudioSource();
    // More than 1 degree or 0.025 units from the closed pose.
    bool IsOpened() const;
    bool IsLocked() const;

    void OnStart() override;
    void PreFixedUpdate() override;
    void OnGrabStart(IDraggableRigidbodyHandle* handle) override;
    // Locks a free door that is back within the tolerance of its closed pose.
    virtual void CheckIsClosed();

protected:
    void update() override;

private:
    void SetLocked(bool locked);

    engine::Weak<engine::AudioSource> _handleAudioSource;
    engine::Weak<engine::AudioSource> _dragingAudioSource;
};

} // namespace Grabbex

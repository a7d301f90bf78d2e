#pragma once
// A physics body the player can grab (the drag controller holds it by one of its handles, or by
// its origin when it has none). While held it moves without gravity, interpolated and with
// continuous collision detection; letting go restores its settings, and a throw pushes it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/handling/DraggableRigidbodyHandle.h"
#include "game/handling/IDraggableRigidbodyHandle.h"

#include <vector>

namespace Grabbex {

class DraggableRigidbody : public engine::Component, public IDraggableRigidbodyHandle {
public:
    std::vector<engine::Weak<DraggableRigidbodyHandle>> m_handles;
    // A release may turn into a throw.
    bool m_inertia = true;
    // One is played at the handle when the body is grabbed, one when it is thrown.
    std::vector<engine::ClipRef> m_onGrabClips;
    std::vector<engine::ClipRef> m_onReleaseClips;
    // Velocities recorded at the last physics step (angular in radians per second).
    glm::vec3 m_lastVelocity{0.0f};
    glm::vec3 m_lastAngularVelocity{0.0f};
    // The settings saved when the body is grabbed.
    engine::CollisionDetectionMode m_baseCollisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    engine::RigidbodyInterpolation m_baseInterpolation = engine::RigidbodyInterpolation::None;
    bool m_baseUseGravity = true;

    // The body itself is a handle: held at its origin.
    DraggableRigidbody* RigidbodyDrag() const override { return const_cast<DraggableRigidbody*>(this); }
    glm::vec3 GrabOffset() const override { return glm::vec3(0.0f); }
    glm::vec3 Position() const override { return transform().position(); }

    bool Inertia() const { return m_inertia; }
    bool IsGrabing() const { return _isGrabing; }
    bool HaveHandles() const { return !m_handles.empty(); }
    engine::Rigidbody* GetRigidbody() const;
    // The larger of the last recorded speeds, linear and angular.
    float m_lastForce() const;
    // The joint to the hand, made and removed by the drag controller.
    engine::ConfigurableJoint* ConnectionJoint() const { return _connectionJoint.get(); }
    void SetConnectionJoint(engine::ConfigurableJoint* joint) { _connectionJoint = joint; }
    // The body's own joint (hinge, slider ...) found at start.
    engine::Joint* BaseJoint() const { return _baseJoint.get(); }
    // Kinematic, or tied by its base joint to a kinematic body (following a chain of draggable
    // bodies); a base joint to the world leaves it to the body's own kinematic flag.
    bool IsFixed() const;

    // Lists every handle on this object and its active descendants that is not listed yet.
    void FindHandles();
    // The handle nearest to position (the earlier of equally near ones), or the body itself
    // when it has none.
    IDraggableRigidbodyHandle* GetHandle(glm::vec3 position);

    virtual void OnStart() {}
    virtual void PreFixedUpdate() {}
    virtual void OnFixedUpdate() {}
    // Right after the controller has added the joint to the hand.
    virtual void OnGrabStart(IDraggableRigidbodyHandle* handle);
    // Right after the controller has removed it; velocity is the controller's release vector.
    virtual void OnGrabEnd(IDraggableRigidbodyHandle* handle, bool throwed, glm::vec3 velocity);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    bool _isGrabing = false;
    mutable engine::Weak<engine::Rigidbody> _rigidbody;
    engine::Weak<engine::ConfigurableJoint> _connectionJoint;
    engine::Weak<engine::Joint> _baseJoint;
};

} // namespace Grabbex

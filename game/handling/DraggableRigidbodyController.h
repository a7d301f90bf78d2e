#pragma once
// The player's hands: aims from the centre of the active camera, shows the grab, interact and
// eat buttons, hangs the aimed body on the hand (a kinematic body under the walking camera) with
// a spring joint, carries, drops and flicks it, takes car parts off their slots, and eats.
// Commands are key codes on the virtual input: Q grab, E interact, G eat.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/ui/UiEvent.h"
#include "game/handling/IDraggableRigidbodyHandle.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class ConfigurableJoint;
class Rigidbody;
struct RaycastHit;
} // namespace engine

namespace Grabbex {

class DraggableRigidbodyController : public engine::Component {
public:
    // The camera whose view centre aims; the game-mode manager swaps it on entering and leaving a car.
    engine::Weak<engine::Camera> m_camera;
    // Reach of the aim; the carry distance is 0.66 and the break distance 3 times this.
    float m_range = 3.0f;
    engine::LayerMask m_grabMask = 1;
    engine::ClipRef m_onGrabClip;
    engine::ClipRef m_onReleaseClip;
    engine::ClipRef m_onThrowClip;
    // Read the command keys every frame.
    bool m_useBuilinInput = true;
    // The hand; found under the camera at start unless set.
    engine::Weak<engine::Rigidbody> m_handRigidbody;
    // The body the developer key M fetches.
    engine::Weak<DraggableRigidbody> ENGINE;

    // The aimed handle changed (null: none).
    static engine::UiEvent<IDraggableRigidbodyHandle*> OnHandleUpdated;
    // A body was taken (true) or let go (false).
    static engine::UiEvent<bool> OnHold;

    // The held body's joint to the hand, or null.
    engine::ConfigurableJoint* Joint() const;
    // Carry mode on (pick up what is aimed at) or off (let go with the throw test).
    void SetGrab(bool value);
    // Holds the body by its handle nearest to the hand, letting go of any other first.
    void CreateJoint(DraggableRigidbody* rigidobyDrag);
    // Lets go; throwed asks for the throw test, releaseGrab also ends carry mode.
    void DestroyJoint(bool throwed, bool releaseGrab);
    void SetTargetHandle(IDraggableRigidbodyHandle* rigidobyDragHandle);

    DraggableRigidbody* HeldBody() const;
    IDraggableRigidbodyHandle* HeldHandle() const { return _handle.get(); }
    IDraggableRigidbodyHandle* TargetHandle() const { return _targetHandle.get(); }
    bool IsCarrying() const { return _grabPressed; }
    // The hand exists and is active: not while driving, when the walking camera is off.
    bool HandReady() const;

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    // A handle and the life of the component behind it.
    struct HandleRef {
        IDraggableRigidbodyHandle* handle = nullptr;
        engine::Weak<engine::Component> life;
        HandleRef() = default;
        HandleRef(IDraggableRigidbodyHandle* h);
        IDraggableRigidbodyHandle* get() const { return life ? handle : nullptr; }
        bool operator==(const HandleRef& o) const { return get() == o.get(); }
    };

    void GetInput();
    void TryPickObject();
    bool Aim(engine::RaycastHit& hit) const;
    void DrawHand(DraggableRigidbody& body);
    // Lets go of a body deactivated or destroyed by other code, or held when the hand went away.
    void ReleaseLost();

    engine::Weak<DraggableRigidbody> _rigidbodyDrag;
    bool _holding = false;
    HandleRef _handle;
    bool _grabPressed = false;
    bool _carryLogged = false; // this carry's first frame has been logged
    HandleRef _targetHandle;
    float _delay = 0.0f;
    float _reach = 0.0f; // how far the held body reaches from its grab point
};

} // namespace Grabbex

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

class InterectableObjects;

namespace Grabbex {

class DraggableRigidbodyController : public engine::Component {
public:
    // What the hands are doing. Q (SetGrab) turns carry mode on and off; a body on the joint is
    // held, and carry mode draws it to the carry distance and offers to eat it.
    //   EmptyHanded -Q-> Reaching (the pick takes the aimed body: Carrying; none: EmptyHanded)
    //   EmptyHanded -a part taken off its slot, the developer fetch-> Holding
    //   Carrying or Holding -Q, broken, lost-> EmptyHanded
    enum class Grip {
        EmptyHanded, // nothing held, carry mode off: the aim offers what it meets
        Reaching,    // carry mode on, nothing held (the aimed body could not be taken)
        Carrying,    // carry mode on, a body held: drawn to the carry distance, eaten with G
        Holding,     // a body held outside carry mode: the aim goes on offering what it meets
    };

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
    // Lets go and ends carry mode; throwed asks for the throw test.
    void DestroyJoint(bool throwed);
    void SetTargetHandle(IDraggableRigidbodyHandle* rigidobyDragHandle);

    DraggableRigidbody* HeldBody() const;
    IDraggableRigidbodyHandle* HeldHandle() const { return _handle.get(); }
    IDraggableRigidbodyHandle* TargetHandle() const { return _targetHandle.get(); }
    bool IsCarrying() const { return _grip == Grip::Reaching || _grip == Grip::Carrying; }
    Grip grip() const { return _grip; }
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

    // How a body is let go: dropped or put through the throw test (the clip and the body's own
    // release), or quietly when it left the world (as it was before the grab, nothing played).
    enum class Release { Drop, Throw, Quietly };
    // What the aim found: the interact button's state, and whether the grab button is settled.
    struct SlotAim {
        bool interact = false;
        bool grabClaimed = false;
    };

    bool HoldsBody() const { return _grip == Grip::Carrying || _grip == Grip::Holding; }
    void GetInput();
    void TryPickObject();
    bool Aim(engine::RaycastHit& hit) const;
    // The frame's work in carry mode (Reaching, Carrying) and out of it (EmptyHanded, Holding).
    void UpdateCarrying();
    void UpdateAiming(bool held);
    SlotAim AimAtSlot(InterectableObjects& slot, engine::GameObject& o);
    void DrawHand(DraggableRigidbody& body);
    // The one teardown of a grab: the joint, the body's release, the state back to EmptyHanded.
    void LetGo(Release how);
    // Lets go of a body deactivated or destroyed by other code, or held when the hand went away.
    void ReleaseLost();

    Grip _grip = Grip::EmptyHanded;
    engine::Weak<DraggableRigidbody> _rigidbodyDrag; // set while a body is held
    HandleRef _handle;
    bool _carryLogged = false; // this carry's first frame has been logged
    HandleRef _targetHandle;
    float _delay = 0.0f;
    float _reach = 0.0f; // how far the held body reaches from its grab point
};

} // namespace Grabbex

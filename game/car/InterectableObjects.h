#pragma once
// A place on a car the player works on: a hinged part that swings open and shut, the driver's
// seat, a detachable body part that is pulled off and put back, or a modification slot that
// takes a loose part of its kind (engine, wheel, fuel canister) carried into its trigger and
// tells the car what was fitted.
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/car/CarDetail.h"
#include "game/handling/DraggableRigidbody.h"

namespace engine {
class Collider;
class MeshCollider;
class Rigidbody;
} // namespace engine
namespace platform {
class VehicleController;
class WheelCollider;
} // namespace platform

// How a slot reacts to the interact command.
enum class TypeInteract { rotateAnimation = 0, seatCar = 1, onlyAction = 2 };

// The local axis a hinged part turns about.
enum class AnimationAxisDoor { x = 0, y = 1, z = 2 };

class InterectableObjects : public engine::Component {
public:
    TypeInteract thisInteractibe = TypeInteract::rotateAnimation;
    // Speed factor over the swing's progress, and its multiplier.
    engine::AnimationCurve openSpeedCurve{{0.0f, 0.4f, 0.0f, 0.0f}, {0.5f, 0.55f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.0f, 0.0f}};
    float openSpeedMultiplier = 2.0f;
    // Degrees added to the closed angle when open.
    float doorOpenAngle = 90.0f;
    AnimationAxisDoor axisRotation = AnimationAxisDoor::x;
    // The slot's own collider: for a detachable body part, solid while it is fitted and a trigger
    // while it is off.
    engine::Weak<engine::Collider> thisCollider;
    // The detachable body part: its collider (its object is the part) and its body.
    engine::Weak<engine::MeshCollider> interactCollider;
    engine::Weak<engine::Rigidbody> interactRB;
    // The detachable body part as the drag controller sees it; none for slots without one.
    engine::Weak<Grabbex::DraggableRigidbody> dragObj;
    // Look dragObj up at start.
    bool findObj = true;
    // A modification slot, the kind of part it takes, and the part fitted in it.
    bool modifacation = false;
    DetailType typeDetailMontage = DetailType::Nodetail;
    engine::Weak<CarDetail> nowDetail;
    // The car's wheel collider a wheel hub serves.
    engine::Weak<platform::WheelCollider> wheel;

    // Sounds, played where the slot is: a swing starting, a swing ending shut, a part fitted,
    // a part taken off. Unset ones are silent.
    engine::ClipRef swingClip;
    engine::ClipRef shutClip;
    engine::ClipRef fitClip;
    engine::ClipRef removeClip;

    // The interact command: swing a hinged part (ignored during a swing), or get in through the seat.
    void Interact();
    // Gets the player in through this seat, unless a car is already driven.
    void SeatCar();
    // Fits / takes off the detachable body part.
    void Montage();
    void Demontage();
    // Fits a part in this modification slot and applies it to the car / takes it out again.
    void MontageModification(CarDetail* detail);
    void DemontageModification();
    // Records the present hinge angle as the start of a swing.
    void CurrentAngels();
    // Sets the hinge angle for the present progress of the swing, turning the shorter way.
    void DoorInteract();

    bool IsOpen() const { return open; }
    // Progress of the current swing; 1 or more is at rest.
    float OpenTime() const { return openTime; }
    // The one second after a removal in which parts entering the trigger are not fitted.
    bool InDeadTime() const { return noInteracteble; }
    platform::VehicleController* Car() const { return car.get(); }

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void start() override;
    void onEnable() override;

private:
    engine::Routine interactCorutine();
    engine::Routine waitEndDeatTime();
    void startDeadTime();
    void startSwing();
    // Takes the part out of the player's hands when it is the one held.
    static void letGoOf(engine::GameObject& part);
    // The part already sits in a modification slot.
    static bool isFitted(const CarDetail& detail);
    void play(const engine::ClipRef& clip) const;

    engine::Weak<platform::VehicleController> car;
    bool open = false;
    float defaultRotationAngle = 0.0f;
    float currentRotationAngle = 0.0f;
    float openTime = 1.0f;
    bool noInteracteble = false;
    engine::RoutineHandle swing_ = 0;
    engine::RoutineHandle deadTime_ = 0;
};

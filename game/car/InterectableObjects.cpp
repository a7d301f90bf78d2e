/*
 * Runs one interactive place on a car, its behaviour picked by thisInteractibe, dragObj and
 * modifacation. Interact swings a hinge or seats the player, while onTriggerEnter fits parts:
 * Montage for the slot's own body part, MontageModification for a loose one. The matching
 * Demontage methods free the part and raise noInteracteble for a second, so a part still inside
 * the trigger is not taken straight back. Swings and dead times are routines whose state lives in
 * fields, which lets onEnable start them again.
 */
#include "game/car/InterectableObjects.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/handling/AudioSourceExtension.h"
#include "game/handling/DraggableRigidbodyController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace {

// Radius given to the wheel collider while its hub carries no wheel.
constexpr float kBareHubRadius = 0.01f;

// A part's collider may sit on a child object; the attached body leads to the object that carries
// the part's components.
engine::GameObject* objectOf(engine::Collider& c) {
    engine::Rigidbody* body = c.attachedRigidbody();
    return body ? &body->gameObject() : &c.gameObject();
}

void parentAtZero(engine::GameObject& part, engine::Transform& slot) {
    part.setParent(&slot, false);
    part.transform().setLocalPosition(glm::vec3(0.0f));
    part.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

} // namespace

void InterectableObjects::start() {
    // A body part already taken off before this first frame stays the slot's own.
    if (findObj && !dragObj) dragObj = gameObject().getComponentInChildren<Grabbex::DraggableRigidbody>();
    // Other kinds of slot keep car null, so the code below tests it before use.
    if (thisInteractibe == TypeInteract::seatCar || modifacation)
        car = gameObject().getComponentInParent<platform::VehicleController>();
    if (thisInteractibe == TypeInteract::rotateAnimation) {
        // The angle at load counts as shut, so a hinge has to be placed closed in the scene.
        defaultRotationAngle = currentRotationAngle = transform().localEulerAngles()[static_cast<int>(axisRotation)];
        thisCollider = gameObject().getComponent<engine::Collider>();
    }
    // A hub that starts with a child is taken as already wearing its wheel and keeps the radius it
    // was given.
    if (wheel && transform().childCount() == 0) wheel->radius = kBareHubRadius;
}

void InterectableObjects::onEnable() {
    // A swing or a dead time cut short by the car being put away carries on when it is back,
    // so the slot is never left ignoring the player for good.
    if (openTime < 1.0f) startSwing();
    if (noInteracteble) startDeadTime();
}

void InterectableObjects::Interact() {
    switch (thisInteractibe) {
    case TypeInteract::seatCar: SeatCar(); break;
    case TypeInteract::rotateAnimation:
        if (openTime < 1.0f) return;
        openTime = 0.0f;
        open = !open;
        // Must come before the swing starts, as DoorInteract measures the whole turn from this
        // angle.
        CurrentAngels();
        play(swingClip);
        startSwing();
        break;
    case TypeInteract::onlyAction: break;
    }
}

void InterectableObjects::SeatCar() {
    GameModeManager* gm = GameModeManager::instance;
    if (gm && !gm->myCar && car) gm->SeatCar(car.get());
}

void InterectableObjects::CurrentAngels() {
    currentRotationAngle = transform().localEulerAngles()[static_cast<int>(axisRotation)];
}

void InterectableObjects::DoorInteract() {
    const float target = defaultRotationAngle + (open ? doorOpenAngle : 0.0f);
    // Wrapped into -180 to 180 for the shorter way. Closing from 100 to 10 gives -90, which wraps
    // to 270 and then back to -90, so half way through the hinge stands at 55. An opening angle
    // above 180 would therefore swing the other way.
    float d = target - currentRotationAngle;
    d = std::clamp(d - 360.0f * std::floor(d / 360.0f), 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    glm::vec3 e = transform().localEulerAngles();
    // openTime can step past 1; the clamp makes the swing end exactly on its target.
    e[static_cast<int>(axisRotation)] = currentRotationAngle + d * std::clamp(openTime, 0.0f, 1.0f);
    transform().setLocalEulerAngles(e);
}

engine::Routine InterectableObjects::interactCorutine() {
    engine::Log::debug("vizov");
    for (;;) {
        if (openTime >= 1.0f) {
            engine::Log::info(open ? "Open" : "Close");
            if (!open) play(shutClip);
            co_return;
        }
        // The curve has to stay above zero, or progress stalls and the swing never ends. With a
        // 0.02-second step, a multiplier of 2 and a curve value of 0.4, the first step adds 0.016.
        openTime += engine::Time::fixedDeltaTime() * openSpeedMultiplier * openSpeedCurve.evaluate(openTime);
        DoorInteract();
        co_await engine::NextPhysicsStep{};
    }
}

void InterectableObjects::startSwing() {
    if (!gameObject().activeInHierarchy()) return; // carried on in onEnable
    // Two routines at once would both advance openTime and double the speed.
    stopRoutine(swing_);
    swing_ = startRoutine(interactCorutine());
}

void InterectableObjects::Montage() {
    engine::MeshCollider* collider = interactCollider.get();
    if (!collider) return;
    engine::GameObject& part = collider->gameObject();
    // Done first, so the hands no longer hold the part when it is reparented and made kinematic.
    letGoOf(part);
    parentAtZero(part, transform());
    collider->setEnabled(false);
    if (interactRB) interactRB->setKinematic(true);
    gameObject().setLayer(platform::VehicleController::kLayer);
    if (thisCollider) thisCollider->setTrigger(false);
    play(fitClip);
}

void InterectableObjects::Demontage() {
    if (engine::MeshCollider* collider = interactCollider.get()) {
        collider->setEnabled(true);
        // Keeps the world pose, so the part comes loose where it was fitted.
        collider->gameObject().setParent(static_cast<engine::Transform*>(nullptr), true);
    }
    if (interactRB) interactRB->setKinematic(false);
    noInteracteble = true;
    gameObject().setLayer(engine::Layers::kIgnoreRaycast);
    if (thisCollider) thisCollider->setTrigger(true);
    startDeadTime();
    play(removeClip);
}

void InterectableObjects::MontageModification(CarDetail* detail) {
    if (!detail) return;
    letGoOf(detail->gameObject());
    if (engine::Rigidbody* rb = detail->detailRB.get()) {
        rb->setKinematic(true);
        // Off while the part rides on its parent; DemontageModification turns it back on.
        rb->setInterpolation(engine::RigidbodyInterpolation::None);
    }
    if (detail->detailCollider) detail->detailCollider->setEnabled(false);
    parentAtZero(detail->gameObject(), transform());
    platform::VehicleController* vc = car.get();
    switch (detail->detailType) {
    case DetailType::Wheel:
        // The part's radius is in world metres but the collider's is scaled with the car: 0.33 on
        // a car scaled by 1.5 is stored as 0.22.
        if (wheel && vc) wheel->radius = detail->wheelRadius / vc->transform().localScale().y;
        break;
    case DetailType::Engine:
        if (vc) {
            vc->maxEngineTorque = static_cast<float>(detail->torque);
            vc->fuelConsumptionRate = detail->FuelRashod;
        }
        break;
    case DetailType::Fuel:
        if (auto* canister = detail->gameObject().getComponent<FuelTankItem>()) {
            // Set before StartFuel, because the pouring routine ends as soon as it finds no car.
            canister->car = vc;
            canister->StartFuel(this);
        }
        break;
    default: break;
    }
    // The canister waits a frame before releasing itself, so even with a full tank it finds this
    // set and can be let go.
    nowDetail = detail;
    play(fitClip);
}

void InterectableObjects::DemontageModification() {
    CarDetail* detail = nowDetail.get();
    // An empty slot starts no dead time and plays no sound.
    if (!detail) return;
    detail->gameObject().setParent(static_cast<engine::Transform*>(nullptr), true);
    if (engine::Rigidbody* rb = detail->detailRB.get()) rb->setKinematic(false);
    if (detail->detailCollider) detail->detailCollider->setEnabled(true);
    if (engine::Rigidbody* rb = detail->detailRB.get()) rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    platform::VehicleController* vc = car.get();
    switch (detail->detailType) {
    case DetailType::Wheel:
        if (wheel) wheel->radius = kBareHubRadius;
        break;
    case DetailType::Engine:
        if (vc) {
            vc->maxEngineTorque = 0.0f;
            vc->stopEngine();
        }
        break;
    case DetailType::Fuel:
        // Without a car the canister stops pouring and silences its sound.
        if (auto* canister = detail->gameObject().getComponent<FuelTankItem>()) canister->car = nullptr;
        break;
    default: break;
    }
    nowDetail = nullptr;
    noInteracteble = true;
    startDeadTime();
    play(removeClip);
}

void InterectableObjects::onTriggerEnter(engine::Collider& other) {
    if (noInteracteble) return;
    engine::GameObject* entering = objectOf(other);
    if (Grabbex::DraggableRigidbody* part = dragObj.get()) {
        if (entering == &part->gameObject() || &other.gameObject() == &part->gameObject()) Montage();
        // A slot with its own body part never goes on to take loose ones.
        return;
    }
    if (!modifacation) return;
    CarDetail* detail = entering->getComponent<CarDetail>();
    // One part at a time, of the right kind, and never one that sits in another slot.
    if (!detail || detail->detailType != typeDetailMontage || nowDetail || isFitted(*detail)) return;
    if (car && car->canControl) return;
    MontageModification(detail);
}

engine::Routine InterectableObjects::waitEndDeatTime() {
    co_await engine::WaitSeconds(1.0);
    noInteracteble = false;
}

void InterectableObjects::startDeadTime() {
    if (!gameObject().activeInHierarchy()) return; // started in onEnable
    // A second removal within the second counts from the latest one.
    stopRoutine(deadTime_);
    deadTime_ = startRoutine(waitEndDeatTime());
}

void InterectableObjects::letGoOf(engine::GameObject& part) {
    GameModeManager* gm = GameModeManager::instance;
    Grabbex::DraggableRigidbodyController* hands = gm ? gm->dragController.get() : nullptr;
    Grabbex::DraggableRigidbody* held = hands ? hands->HeldBody() : nullptr;
    // Only this very part is released; anything else the player carries stays in hand.
    if (held && &held->gameObject() == &part) hands->SetGrab(false);
}

bool InterectableObjects::isFitted(const CarDetail& detail) {
    engine::GameObject* parent = detail.gameObject().parent();
    auto* slot = parent ? parent->getComponent<InterectableObjects>() : nullptr;
    // Being parented to a slot is not enough: the slot must also record the part as its own.
    return slot && slot->nowDetail == &detail;
}

void InterectableObjects::play(const engine::ClipRef& clip) const {
    if (clip) Grabbex::AudioSourceExtension::PlayAtPosition(clip, transform().position(), 1.0f, true);
}

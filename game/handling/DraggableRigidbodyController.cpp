/*
 * Each frame casts a ray from the view centre and turns what it meets into button states, a target
 * handle or, on a key press, a grab. CreateJoint and LetGo are the two ends of a grab: one hangs
 * the body on the hand and makes its collider a trigger, the other undoes both. _rigidbodyDrag,
 * _handle and _reach are set and cleared only by these two, while _grip also moves in SetGrab and
 * TryPickObject. Both update and fixedUpdate start with ReleaseLost, so the rest of the step does
 * not work on a body that has left the world.
 */
#include "game/handling/DraggableRigidbodyController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/car/InterectableObjects.h"
#include "game/flow/UI_Manager.h"
#include "game/handling/AudioSourceExtension.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/virtual_input/VirtualInput.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace Grabbex {
namespace {

// In the world: not deactivated, not on its way out.
bool present(const DraggableRigidbody* body) {
    return body && !body->gameObject().isDestroyed() && body->gameObject().activeInHierarchy();
}

using engine::KeyCode;

template <class T>
engine::UiEvent<T> eventWithSubscriber() {
    engine::UiEvent<T> e;
    e.addListener([](T) {});
    return e;
}

// Touches the object only when its state differs, so callers may ask every frame; a null button is
// skipped.
void show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// CreateJoint and LetGo both look the collider up here, so the one made a trigger is the one made
// solid again.
engine::Collider* firstCollider(DraggableRigidbody& body) { return body.gameObject().getComponent<engine::Collider>(); }

// How far the collider reaches from a world point: the farthest corner of its local box.
float reachFrom(const engine::Collider* c, glm::vec3 point) {
    // No collider gives 0; a collider of another kind keeps lo and hi at zero, so the result is
    // the distance to its origin.
    if (!c) return 0.0f;
    glm::vec3 lo(0.0f), hi(0.0f);
    if (auto* b = dynamic_cast<const engine::BoxCollider*>(c)) {
        lo = b->center() - 0.5f * b->size();
        hi = b->center() + 0.5f * b->size();
    } else if (auto* s = dynamic_cast<const engine::SphereCollider*>(c)) {
        lo = s->center() - glm::vec3(s->radius());
        hi = s->center() + glm::vec3(s->radius());
    } else if (auto* k = dynamic_cast<const engine::CapsuleCollider*>(c)) {
        // The larger half extent is used on every axis, so the capsule's direction does not
        // matter: radius 0.3 and height 2 give 1 all round, too much sideways but never too
        // little.
        glm::vec3 half(std::max(k->radius(), 0.5f * k->height()));
        lo = k->center() - half;
        hi = k->center() + half;
    } else if (auto* m = dynamic_cast<const engine::MeshCollider*>(c); m && m->mesh() && !m->mesh()->vertices.empty()) {
        // Starts from a real vertex, not from zero, so a mesh lying away from its origin is not
        // stretched to include it.
        lo = hi = m->mesh()->vertices.front();
        for (glm::vec3 v : m->mesh()->vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the low or high side of each axis: i = 5 takes hi.x, lo.y,
        // hi.z.
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        reach = std::max(reach, glm::distance(point, c->transform().transformPoint(corner)));
    }
    return reach;
}

} // namespace

engine::UiEvent<IDraggableRigidbodyHandle*> DraggableRigidbodyController::OnHandleUpdated =
    eventWithSubscriber<IDraggableRigidbodyHandle*>();
engine::UiEvent<bool> DraggableRigidbodyController::OnHold = eventWithSubscriber<bool>();

// The interface has no lifetime to watch, so the cast finds the component behind it. A null handle
// leaves life empty, and get() then returns null.
DraggableRigidbodyController::HandleRef::HandleRef(IDraggableRigidbodyHandle* h)
    : handle(h), life(dynamic_cast<engine::Component*>(h)) {}

DraggableRigidbody* DraggableRigidbodyController::HeldBody() const {
    DraggableRigidbody* body = _rigidbodyDrag.get();
    return present(body) ? body : nullptr;
}

engine::ConfigurableJoint* DraggableRigidbodyController::Joint() const {
    // Asks the stored body, not HeldBody, so the joint of a deactivated body is still reported
    // until LetGo removes it.
    DraggableRigidbody* body = _rigidbodyDrag.get();
    return body ? body->ConnectionJoint() : nullptr;
}

bool DraggableRigidbodyController::HandReady() const {
    engine::Rigidbody* hand = m_handRigidbody.get();
    return hand && hand->isActiveAndEnabled();
}

void DraggableRigidbodyController::start() {
    if (!m_handRigidbody && m_camera) m_handRigidbody = m_camera->gameObject().getComponentInChildren<engine::Rigidbody>();
}

void DraggableRigidbodyController::update() {
    ReleaseLost();
    // Read before the input. When Q lets a body go, held stays true for this frame, so the same
    // press does not also take a part off an aimed slot.
    const bool held = HeldBody() != nullptr;
    if (m_useBuilinInput) GetInput();
    if (IsCarrying()) {
        UpdateCarrying();
    } else {
        _carryLogged = false;
        UpdateAiming(held);
    }
}

void DraggableRigidbodyController::UpdateCarrying() {
    // A carry is logged once as it starts; its every later frame only in a verbose log.
    if (_carryLogged) engine::Log::debug("GRABpRESS");
    else engine::Log::info("GRABpRESS");
    _carryLogged = true;
    DraggableRigidbody* body = HeldBody();
    // A fixed body leaves the hand where the grab put it, and it is not offered as food either.
    if (!body || body->IsFixed()) return;
    DrawHand(*body);
    engine::GameObject& item = body->gameObject();
    // In carry mode the grab and interact buttons keep their state.
    if (!item.compareTag("Eat")) return;
    if (UI_Manager::instance) show(UI_Manager::instance->eatButton, true);
    if (platform::VirtualInput::getKeyDown(KeyCode::G)) {
        engine::Log::info(item.name());
        if (auto* eat = item.getComponent<EatItem>(); eat && EatManager::instance) EatManager::instance->Eating(eat);
        // Let go while the item is still active, so it gets the ordinary release; deactivated
        // first, it would be found by ReleaseLost and released quietly.
        SetGrab(false);
        item.setActive(false);
    }
}

void DraggableRigidbodyController::UpdateAiming(bool held) {
    UI_Manager* ui = UI_Manager::instance;
    SlotAim slotAim;
    engine::RaycastHit hit;
    if (Aim(hit)) {
        engine::GameObject& o = hit.collider->gameObject();
        if (auto* handle = o.getComponent<IDraggableRigidbodyHandle>()) {
            if (HandReady()) {
                // A body with handles is aimed at by its handles only.
                auto* body = dynamic_cast<DraggableRigidbody*>(handle);
                if (body && body->HaveHandles()) return;
                if (ui) show(ui->getItem, true);
                SetTargetHandle(handle);
                return;
            }
        } else if (auto* slot = o.getComponent<InterectableObjects>(); slot && !held) {
            slotAim = AimAtSlot(*slot, o);
        }
    }
    if (ui) {
        show(ui->interactWithItem, slotAim.interact);
        // The grab button stays on while a body is held, because the same command lets it go. A
        // slot that claimed the button has already shown it.
        if (!slotAim.grabClaimed) show(ui->getItem, held);
        show(ui->eatButton, false);
    }
    SetTargetHandle(nullptr);
}

DraggableRigidbodyController::SlotAim DraggableRigidbodyController::AimAtSlot(InterectableObjects& slot,
                                                                               engine::GameObject& o) {
    UI_Manager* ui = UI_Manager::instance;
    SlotAim aim;
    const bool q = platform::VirtualInput::getKeyDown(KeyCode::Q);
    // No grabbing without the hand (while driving); the interact command still works.
    if (HandReady() && !slot.dragObj && slot.modifacation) {
        if (ui) show(ui->getItem, true);
        if (q && slot.nowDetail) {
            engine::Log::info("getDoor");
            // Part and body are fetched before the demontage, so the log and the grab do not
            // depend on what nowDetail holds afterwards. A part without a DraggableRigidbody gives
            // null, which CreateJoint turns down.
            engine::GameObject& part = slot.nowDetail->gameObject();
            auto* body = part.getComponent<DraggableRigidbody>();
            slot.DemontageModification();
            engine::Log::info("DG " + part.name());
            CreateJoint(body);
        }
        // Claimed even without a key press; otherwise UpdateAiming would hide the button again,
        // since nothing is held here.
        aim.grabClaimed = true;
    }
    if (HandReady() && slot.dragObj) {
        if (ui) show(ui->getItem, true);
        if (q) {
            engine::Log::info("getDoor");
            slot.Demontage();
            CreateJoint(slot.dragObj.get());
        }
        aim.grabClaimed = true;
    }
    if (slot.dragObj) aim.interact = slot.dragObj->transform().parent() != nullptr;
    else if (slot.thisInteractibe == TypeInteract::seatCar) aim.interact = true;
    else aim.interact = o.compareTag("Interact");
    if (platform::VirtualInput::getKeyDown(KeyCode::E)) {
        engine::Log::info("GRABBED");
        slot.Interact();
    }
    return aim;
}

void DraggableRigidbodyController::fixedUpdate() {
    ReleaseLost();
    // CreateJoint sets this to 0.5, and until it has run down the distance test below is skipped.
    if (_delay > 0.0f) {
        _delay -= engine::Time::deltaTime();
        return;
    }
    IDraggableRigidbodyHandle* handle = _handle.get();
    engine::Rigidbody* hand = m_handRigidbody.get();
    // With m_range at 3, the body is dropped once its grip is more than 9 units from the hand.
    if (handle && hand && glm::distance(hand->transform().position(), handle->Position()) > 3.0f * m_range)
        LetGo(Release::Drop);
}

void DraggableRigidbodyController::GetInput() {
    if (platform::VirtualInput::getKeyDown(KeyCode::Q)) {
        // Decided by the held body, not by carry mode: Q on a part just taken off its slot
        // (Holding) lets it go. Only taking needs a ready hand.
        if (!HeldBody()) {
            if (HandReady()) SetGrab(true);
        } else {
            SetGrab(false);
        }
    }
    if (engine::Input::getKeyDown(KeyCode::M) && ENGINE && m_camera && HandReady()) {
        engine::Transform& cam = m_camera->transform();
        ENGINE->transform().setPosition(cam.position() + 1.5f * cam.forward());
        CreateJoint(ENGINE.get());
    }
}

void DraggableRigidbodyController::SetGrab(bool value) {
    if (!value) {
        LetGo(Release::Throw);
        return;
    }
    // Set before the pick, because CreateJoint turns Reaching into Carrying. A body already in
    // Holding just changes to Carrying and keeps its joint.
    _grip = HoldsBody() ? Grip::Carrying : Grip::Reaching;
    if (!Joint()) TryPickObject();
}

void DraggableRigidbodyController::TryPickObject() {
    engine::RaycastHit hit;
    IDraggableRigidbodyHandle* handle = Aim(hit) ? hit.collider->gameObject().getComponent<IDraggableRigidbodyHandle>() : nullptr;
    if (!handle || !handle->RigidbodyDrag()) {
        _grip = HoldsBody() ? Grip::Holding : Grip::EmptyHanded; // carry mode off
        return;
    }
    SetTargetHandle(handle);
    // Only the body is passed on: CreateJoint takes the handle nearest to the hand, which need not
    // be the aimed one.
    CreateJoint(handle->RigidbodyDrag());
}

void DraggableRigidbodyController::SetTargetHandle(IDraggableRigidbodyHandle* rigidobyDragHandle) {
    HandleRef target(rigidobyDragHandle);
    // The aim calls this every frame, so the event is raised only when the handle differs from the
    // last one.
    if (target == _targetHandle) return;
    _targetHandle = target;
    OnHandleUpdated.invoke(rigidobyDragHandle);
}

bool DraggableRigidbodyController::Aim(engine::RaycastHit& hit) const {
    engine::Camera* camera = m_camera.get();
    if (!camera) return false;
    engine::Ray ray = camera->viewportPointToRay(glm::vec3(0.5f, 0.5f, 0.0f));
    // Colliders outside m_grabMask are not hit and do not block the ray.
    return engine::Physics::raycast(ray.origin, ray.direction, hit, m_range, m_grabMask);
}

void DraggableRigidbodyController::CreateJoint(DraggableRigidbody* body) {
    engine::Rigidbody* hand = m_handRigidbody.get();
    // Tested before the old body is let go, so a refused request leaves the hand as it was.
    if (!present(body) || !HandReady()) return;
    if (HoldsBody()) LetGo(Release::Drop);

    _rigidbodyDrag = body;
    // Carrying comes only from SetGrab's Reaching. A body that replaces another ends in Holding,
    // since LetGo has just reset the grip.
    _grip = IsCarrying() ? Grip::Carrying : Grip::Holding;
    IDraggableRigidbodyHandle* handle = body->GetHandle(hand->transform().position());
    _handle = HandleRef(handle);
    _delay = 0.5f;
    engine::Transform& ht = hand->transform();
    engine::Transform* parent = ht.parent();
    // The hand jumps to the grip, so both joint anchors start at the same point: the spring begins
    // unstretched and a loose body inside its 0.15 limit. DrawHand then eases the hand to the
    // carry distance.
    ht.setLocalPosition(parent ? parent->inverseTransformPoint(handle->Position()) : handle->Position());
    // Listeners run before the new joint is added: HeldBody() already answers, but they cannot
    // count on Joint() yet.
    OnHold.invoke(true);

    // A fixed body (a door, a drawer) gets only the linear pull, with unlimited travel; a loose
    // one is also held in its orientation and kept within 0.15 of the hand.
    const float inf = std::numeric_limits<float>::infinity();
    auto* joint = body->gameObject().addComponent<engine::ConfigurableJoint>();
    joint->setAutoConfigureConnectedAnchor(false);
    joint->xDrive = joint->yDrive = joint->zDrive = engine::JointDrive{80.0f, 32.0f, inf};
    joint->setConnectedBody(hand);
    joint->setAnchor(handle->GrabOffset());
    joint->setConnectedAnchor(glm::vec3(0.0f));
    if (!body->IsFixed()) {
        joint->angularXDrive = joint->angularYZDrive = engine::JointDrive{100.0f, 40.0f, inf};
        joint->xMotion = joint->yMotion = joint->zMotion = engine::JointMotion::Limited;
        joint->linearLimit = engine::SoftJointLimit{0.15f, 0.0f, 0.0f};
    }
    body->SetConnectionJoint(joint);
    // Must follow the IsFixed test above: a closed door is kinematic until its grab start unlocks
    // it, and could then pass for a loose body.
    body->OnGrabStart(handle);
    // The held body passes through everything, the player included.
    engine::Collider* collider = firstCollider(*body);
    // Measured once, in the pose at the grab; turning the body later does not change it.
    _reach = reachFrom(collider, handle->Position());
    if (collider) collider->setTrigger(true);
    if (m_onGrabClip) AudioSourceExtension::PlayAtPosition(m_onGrabClip, handle->Position(), 1.0f, true);
}

void DraggableRigidbodyController::DestroyJoint(bool throwed) { LetGo(throwed ? Release::Throw : Release::Drop); }

void DraggableRigidbodyController::LetGo(Release how) {
    if (DraggableRigidbody* body = _rigidbodyDrag.get()) {
        if (engine::ConfigurableJoint* joint = body->ConnectionJoint()) {
            // Off at once: a release from a physics step must not pull for that step.
            joint->setEnabled(false);
            engine().destroy(joint);
            body->SetConnectionJoint(nullptr);
        }
        // If the grip was destroyed during the hold, the body stands in for it and its origin is
        // used.
        IDraggableRigidbodyHandle* handle = _handle.get() ? _handle.get() : body;
        glm::vec3 v(0.0f);
        bool thrown = false;
        if (how != Release::Quietly) {
            engine::Rigidbody* hand = m_handRigidbody.get();
            // The release vector is the spring's stretch, from grip to hand. Without inertia it is
            // zero, so such a body is never thrown.
            v = body->Inertia() && hand ? hand->transform().position() - handle->Position() : glm::vec3(0.0f);
            const float d = glm::length(v);
            // Caps the vector at 0.5 for a fixed body: a stretch of 0.8 is scaled by 0.625. d
            // keeps the full stretch for the throw test below.
            if (body->IsFixed() && d * d > 0.25f) v *= 0.5f / d;
            thrown = how == Release::Throw && d > 0.2f;
            if (const engine::ClipRef& clip = thrown ? m_onThrowClip : m_onReleaseClip)
                AudioSourceExtension::PlayAtPosition(clip, handle->Position(), 1.0f, true);
        }
        body->OnGrabEnd(handle, thrown, v);
        if (engine::Collider* collider = firstCollider(*body)) collider->setTrigger(false);
    }
    // Reached with a destroyed body too, so the state is reset even when there was nothing left to
    // release.
    _grip = Grip::EmptyHanded;
    _rigidbodyDrag = nullptr;
    _handle = {};
    _reach = 0.0f;
    // Raised even when nothing was held, so listeners must accept a repeated false.
    OnHold.invoke(false);
}

void DraggableRigidbodyController::ReleaseLost() {
    // The grip state is asked, not the pointer: after the body is destroyed it still says held,
    // which is how the loss is noticed.
    if (!HoldsBody()) return;
    const bool bodyHere = present(_rigidbodyDrag.get());
    if (bodyHere && _handle.get() && HandReady()) return;
    // Still in the world but its grip or the hand went away (the player got into a car): a drop.
    // Deactivated or destroyed by other code: quietly, leaving the body as it was before the
    // grab for when it comes back.
    LetGo(bodyHere ? Release::Drop : Release::Quietly);
}

void DraggableRigidbodyController::DrawHand(DraggableRigidbody& body) {
    engine::Rigidbody* hand = m_handRigidbody.get();
    if (!hand) return;
    engine::Transform& ht = hand->transform();
    float target = 0.66f * m_range;
    // The hand stops short of the ground, walls, car bodies and loose things ahead, so a carried
    // body is never put down inside them; the slots' triggers do not stop it, so parts still
    // reach their places.
    if (engine::Transform* parent = ht.parent()) {
        const engine::LayerMask mask = engine::Physics::kDefaultRaycastLayers;
        engine::RaycastHit hit;
        // The ray is longer by the body's reach and skips the body itself. With m_range 3 and
        // reach 0.5 it runs 2.48; a hit at 1.5 brings the hand's target from 1.98 to 1.0, and one
        // nearer than the reach to 0.
        if (engine::Physics::raycast(parent->position(), parent->forward(), hit, target + _reach, mask,
                                     engine::QueryTriggerInteraction::Ignore, body.GetRigidbody()))
            target = std::min(target, std::max(0.0f, hit.distance - _reach));
    }
    glm::vec3 p = ht.localPosition();
    // Covers a share of the remaining way, 20% in a 0.02 s frame; the clamp prevents overshoot in
    // frames longer than 0.1 s. Only z changes, so the sideways offset from the grab stays.
    p.z += (target - p.z) * engine::math::clamp01(10.0f * engine::Time::deltaTime());
    ht.setLocalPosition(p);
}

} // namespace Grabbex

#include "content/scenes/CarSlots.h"

#include "content/art/OldCar.h"
#include "content/scenes/CarModels.h"
#include "content/scenes/CarParts.h"
#include "content/scenes/CarSounds.h"
#include "content/scenes/EngineSound.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/car/InterectableObjects.h"
#include "game/persistence/SaveCarParam.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>

namespace content {
namespace {

using engine::GameObject;
using glm::vec3;

constexpr int kCarLayer = platform::VehicleController::kLayer;

engine::BoxCollider* box(GameObject* o, vec3 center, vec3 size, bool trigger) {
    auto* b = o->addComponent<engine::BoxCollider>();
    b->setCenter(center);
    b->setSize(size);
    b->setTrigger(trigger);
    return b;
}

GameObject* child(GameObject* car, const char* name, vec3 at) {
    GameObject* o = car->engine().createObject(name, car);
    o->setLayer(kCarLayer);
    o->transform().setLocalPosition(at);
    return o;
}

// The car's solid shape around the openings (the floor and the cabin are the dressing's): the
// wings and front of the engine bay, the cabin's lower part between the doors, the rear body or
// the pickup's open bed.
void bodyColliders(GameObject* car, const OldCarShape& shape) {
    const bool tailgate = shape.body != OldCarBody::Sedan && shape.body != OldCarBody::Coupe;
    const float low = 0.45f, high = 0.92f, mid = (low + high) * 0.5f, h = high - low;
    for (float s : {-1.0f, 1.0f}) box(child(car, s < 0 ? "WingL" : "WingR", {s * 0.785f, mid, 1.45f}), vec3(0), {0.13f, h, 1.2f}, false);
    box(child(car, "FrontPanel", {0, mid, 2.0f}), vec3(0), {1.44f, h, 0.1f}, false);
    box(child(car, "Cowl", {0, mid, 0.86f}), vec3(0), {1.44f, h, 0.08f}, false);
    box(child(car, "CabinLow", {0, mid, 0.285f}), vec3(0), {1.56f, h, 1.13f}, false);
    const float rearEnd = tailgate ? shape.rear + 0.06f : shape.rear;
    if (shape.body == OldCarBody::Pickup) {
        // The bed is open: a floor and two sides, closed by the tailgate.
        constexpr float cabBack = -0.66f, bedFloor = 0.62f, bedTop = 0.98f;
        box(child(car, "RearBody", {0, mid, (cabBack - 0.28f) * 0.5f}), vec3(0), {1.7f, h, -0.28f - cabBack}, false);
        box(child(car, "BedFloor", {0, (low + bedFloor) * 0.5f, (rearEnd + cabBack) * 0.5f}), vec3(0), {1.7f, bedFloor - low, cabBack - rearEnd},
            false);
        for (float s : {-1.0f, 1.0f})
            box(child(car, s < 0 ? "BedSideL" : "BedSideR", {s * 0.8f, (bedFloor + bedTop) * 0.5f, (shape.rear + cabBack) * 0.5f}), vec3(0),
                {0.1f, bedTop - bedFloor, cabBack - shape.rear}, false);
    } else {
        box(child(car, "RearBody", {0, mid, (rearEnd - 0.28f) * 0.5f}), vec3(0), {1.7f, h, -0.28f - rearEnd}, false);
    }
}

// The cabin's box ends where a trunk lid begins, so the lid's front edge is not hidden from the
// aim behind the rear window's box.
void trimCabin(GameObject* car, const std::vector<OldCarPanel>& panels) {
    engine::Transform* cabin = car->transform().find("Cabin");
    auto* b = cabin ? cabin->gameObject().getComponent<engine::BoxCollider>() : nullptr;
    if (!b) return;
    for (const OldCarPanel& p : panels) {
        if (p.name != "Trunk") continue;
        const vec3 at = cabin->localPosition(), size = b->size();
        const float front = at.z + 0.5f * size.z, back = std::max(at.z - 0.5f * size.z, p.hinge.z);
        cabin->setLocalPosition({at.x, at.y, 0.5f * (front + back)});
        b->setSize({size.x, size.y, front - back});
    }
}

std::shared_ptr<engine::CollisionMesh> hullOf(const engine::Mesh& mesh) {
    auto hull = std::make_shared<engine::CollisionMesh>();
    for (const engine::Vertex& v : mesh.vertices()) hull->vertices.push_back(v.position);
    hull->indices = mesh.indices();
    return hull;
}

void sounds(InterectableObjects* slot, const engine::ClipRef& swing) {
    const CarSounds& s = carSounds();
    slot->swingClip = swing;
    slot->shutClip = swing ? s.shut : nullptr;
    slot->fitClip = s.fit;
    slot->removeClip = s.remove;
}

// A panel on its hinge: the hinge is the slot (solid while the panel is on), the panel a
// detachable body part.
InterectableObjects* panelSlot(engine::Transform& hingeT, const OldCarPanel& p) {
    GameObject& hinge = hingeT.gameObject();
    engine::Transform* partT = hingeT.find(p.name);
    if (!partT) return nullptr;
    GameObject& part = partT->gameObject();
    hinge.setLayer(kCarLayer);
    // The hinge's box takes the aim and the knocks for the panel while it is on, so it covers
    // all of the panel (a door's window frame too), or the aim would pass the panel by.
    glm::vec3 lo = p.boxCenter - 0.5f * p.boxSize, hi = p.boxCenter + 0.5f * p.boxSize;
    auto* hull = part.addComponent<engine::MeshCollider>();
    if (auto* r = part.getComponent<engine::MeshRenderer>(); r && r->mesh()) {
        hull->setMesh(hullOf(*r->mesh()));
        for (const engine::Vertex& v : r->mesh()->vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    }
    box(&hinge, 0.5f * (lo + hi), hi - lo, false);
    hull->setConvex(true);
    hull->setEnabled(false);
    auto* rb = part.addComponent<engine::Rigidbody>();
    const bool door = p.name.rfind("Door", 0) == 0;
    rb->setMass(door ? 14.0f : 10.0f);
    rb->setKinematic(true);
    rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    auto* drag = part.addComponent<Grabbex::DraggableRigidbody>();
    auto* slot = hinge.addComponent<InterectableObjects>();
    slot->dragObj = drag;
    slot->thisInteractibe = TypeInteract::rotateAnimation;
    slot->axisRotation = static_cast<AnimationAxisDoor>(p.axis);
    slot->doorOpenAngle = p.openAngle;
    slot->interactCollider = hull;
    slot->interactRB = rb;
    sounds(slot, door ? carSounds().creak : carSounds().lidCreak);
    return slot;
}

InterectableObjects* modificationSlot(GameObject* o, DetailType type) {
    auto* slot = o->addComponent<InterectableObjects>();
    slot->thisInteractibe = TypeInteract::onlyAction;
    slot->modifacation = true;
    slot->findObj = false;
    slot->typeDetailMontage = type;
    sounds(slot, nullptr);
    return slot;
}

// The part as the template holds it: sitting in its slot, as if fitted.
void fitQuietly(InterectableObjects* slot, GameObject* partObject, const GameObject& car) {
    auto* detail = partObject ? partObject->getComponent<CarDetail>() : nullptr;
    if (!detail) return;
    if (detail->detailRB) {
        detail->detailRB->setKinematic(true);
        detail->detailRB->setInterpolation(engine::RigidbodyInterpolation::None);
    }
    if (detail->detailCollider) detail->detailCollider->setEnabled(false);
    partObject->setParent(&slot->gameObject(), false);
    partObject->transform().setLocalPosition(vec3(0.0f));
    partObject->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    slot->nowDetail = detail;
    if (slot->wheel) slot->wheel->radius = detail->wheelRadius / car.transform().localScale().y;
}

} // namespace

void fitCarSlots(GameObject* car, const CarModel& model) {
    if (!car) return;
    engine::Engine& e = car->engine();
    engine::Engine::BuildScope scope(e);
    const std::vector<OldCarPanel>& panels = oldCarPanels(model.variant);
    bodyColliders(car, oldCarShape(model.variant));
    trimCabin(car, panels);

    float doorOutside = -0.95f; // the driver's door's outer face, car space
    for (const OldCarPanel& p : panels) {
        engine::Transform* hinge = car->transform().find(p.name + "Hinge");
        InterectableObjects* slot = hinge ? panelSlot(*hinge, p) : nullptr;
        if (!slot || p.name != "DoorFL") continue;
        auto* b = hinge->gameObject().getComponent<engine::BoxCollider>();
        doorOutside = std::min(doorOutside, p.hinge.x + b->center().x - 0.5f * b->size().x);
    }

    // The driver's seat, reached through the driver's window of the shut door: its box stands
    // out of the window just past the door, so the aim at the window meets it before the door.
    // An open door swings away from it and is met itself.
    constexpr float seatInside = -0.61f;
    const float seatOutside = doorOutside - 0.02f;
    GameObject* seat = child(car, kSeatSlot, {0.5f * (seatInside + seatOutside), 1.18f, 0.25f});
    box(seat, vec3(0), {seatInside - seatOutside, 0.46f, 0.95f}, true);
    auto* seatSlot = seat->addComponent<InterectableObjects>();
    seatSlot->thisInteractibe = TypeInteract::seatCar;
    seatSlot->findObj = false;

    // The engine bay: the fitted engine sits on its floor and shakes while it runs.
    GameObject* bay = child(car, kEngineBaySlot, kOldCarEngineBay);
    box(bay, {0, 0.28f, 0}, {1.0f, 0.56f, 1.0f}, true);
    modificationSlot(bay, DetailType::Engine);
    auto* shake = bay->addComponent<engine::Animator>();
    shake->addState({"Shake", {{0.0f, engine::ClipLibrary::shake("EngineShake", 0.2f, 0.004f, 0.5f)}}});
    shake->speed = 0.0f;
    if (auto* save = car->getComponent<SaveCarParam>()) save->engine = shake;

    // The wheel hubs: their triggers reach out past the wings, where the wheels are.
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        engine::Transform* hubT = car->transform().find(name);
        auto* wheel = hubT ? hubT->gameObject().getComponent<platform::WheelCollider>() : nullptr;
        if (!wheel) continue;
        GameObject* hub = &hubT->gameObject();
        const float side = hubT->localPosition().x < 0.0f ? -1.0f : 1.0f;
        box(hub, {side * 0.15f, -0.05f, 0}, {0.45f, 0.8f, 0.85f}, true);
        InterectableObjects* slot = modificationSlot(hub, DetailType::Wheel);
        slot->wheel = wheel;
        if (std::find(model.bareHubs.begin(), model.bareHubs.end(), name) == model.bareHubs.end())
            fitQuietly(slot, makeCarPart(e, model.wheel), *car);
    }

    // The fuel filler: a can held here leans over the cap with its spout in it.
    GameObject* filler = child(car, kFuelFillerSlot, kOldCarFuelCap + vec3(-0.22f, -0.11f, -0.14f));
    filler->transform().setLocalRotation(engine::math::euler(0, 0, -55));
    box(filler, vec3(0), {0.5f, 0.6f, 0.6f}, true);
    modificationSlot(filler, DetailType::Fuel);

    auto* hum = car->addComponent<engine::AudioSource>();
    hum->clip = carSounds().hum;
    hum->loop = true;
    hum->playOnAwake = false;
    hum->spatialBlend = 1.0f;
    hum->minDistance = 3.0f;
    hum->maxDistance = 45.0f;
    car->addComponent<EngineSound>()->source = hum;
    // The save's list of body parts, in hierarchy order: the part numbers of the keys.
    if (auto* save = car->getComponent<SaveCarParam>()) save->GetItems();
}

} // namespace content

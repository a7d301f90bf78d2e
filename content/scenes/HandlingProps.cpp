#include "content/scenes/HandlingProps.h"

#include "content/art/Kiosk.h"
#include "content/art/LooseProps.h"
#include "content/art/RoadsideLayout.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SliderJoint.h"
#include "engine/render/Mesh.h"
#include "game/handling/DraggableDoor.h"

#include <string>

namespace content {
namespace {

using glm::vec3;
using Grabbex::DraggableDoor;

// A loose body: its look, interpolated and swept so that a throw never carries it through the
// ground or the player. The caller gives it its one collider.
engine::GameObject* loose(engine::GameObject* root, const char* name, const Blueprint& look, vec3 centre, float yaw,
                          float mass) {
    engine::GameObject* o = look.place(root, name, centre, yaw);
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->setMass(mass);
    rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    rb->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    o->addComponent<Grabbex::DraggableRigidbody>();
    return o;
}

// The centre is in the object's own space and the size is the full edge length, not half of it.
void box(engine::GameObject* o, vec3 centre, vec3 size) {
    auto* c = o->addComponent<engine::BoxCollider>();
    c->setCenter(centre);
    c->setSize(size);
}

// Filled by position, so the order of the fields matters: drag goes to the looping source, the
// other three to the door's open, light-close and heavy-close clip lists.
struct DoorSounds {
    engine::ClipRef drag, latch, light, heavy;
};

// The drag sound first (looping, silent until the door moves), then the handle sound.
void addSources(engine::GameObject* o, const engine::ClipRef& drag) {
    auto* loop = o->addComponent<engine::AudioSource>();
    loop->clip = drag;
    loop->loop = true;
    loop->volume = 0.0f;
    loop->spatialBlend = 1.0f;
    loop->maxDistance = 12.0f;
    auto* handle = o->addComponent<engine::AudioSource>();
    // This source gets no clip here and must not start by itself, unlike the loop above.
    handle->playOnAwake = false;
    handle->spatialBlend = 1.0f;
    handle->maxDistance = 10.0f;
}

// Takes the object's present local pose as the closed one, so it must already be placed shut when
// this is called.
DraggableDoor* selfLocking(engine::GameObject* o, DraggableDoor::Type type, const DoorSounds& s, float heavyThreshold) {
    auto* d = o->addComponent<DraggableDoor>();
    d->m_type = type;
    d->m_closedLocalPosition = o->transform().localPosition();
    d->m_closedLocalRotation = o->transform().localEulerAngles();
    d->m_heavyThreshold = heavyThreshold;
    d->m_openHandleClips = {s.latch};
    d->m_closeLightClips = {s.light};
    d->m_closeHeavyClips = {s.heavy};
    addSources(o, s.drag);
    return d;
}

// The handle is a child with its own collider but no Rigidbody; local is measured from the body's
// origin.
void grip(engine::GameObject* body, const char* name, vec3 local, vec3 size) {
    engine::GameObject* h = body->engine().createObject(name, body);
    h->transform().setLocalPosition(local);
    box(h, vec3(0), size);
    h->addComponent<Grabbex::DraggableRigidbodyHandle>();
}

void buildKiosk(engine::Engine& e, engine::GameObject* root, vec3 spot, const Blueprint& booth, const Blueprint& leaf,
                const Blueprint& drawerLook, const DoorSounds& door, const DoorSounds& drawer) {
    engine::GameObject* kiosk = booth.place(root, "Kiosk", spot, 180.0f);

    // The door swings out on its hinge, tied to the world: a fixed body only while locked.
    engine::GameObject* d = leaf.place(kiosk, "KioskDoor", kKioskDoorHinge);
    // The leaf's origin lies on the hinge edge at its foot, so the box spans x from minus the
    // leaf's width to 0 and y from 0 to its height.
    box(d, vec3(-kKioskDoorLeaf.x * 0.5f, kKioskDoorLeaf.y * 0.5f, 0), kKioskDoorLeaf);
    auto* drb = d->addComponent<engine::Rigidbody>();
    drb->setMass(14.0f);
    auto* hinge = d->addComponent<engine::HingeJoint>();
    hinge->setAxis(vec3(0, 1, 0));
    hinge->useLimits = true;
    // Shut is 0, one end of the range, so the door opens to one side only, by up to 100 degrees.
    hinge->minAngle = -100.0f;
    hinge->maxAngle = 0.0f;
    grip(d, "Handle", kKioskDoorGrip, vec3(0.16f, 0.36f, 0.12f));
    selfLocking(d, DraggableDoor::Type::Rotation, door, 1.0f)->FindHandles();

    // The drawer runs on a slide tied to the counter, a frame that never moves: always fixed.
    engine::GameObject* frame = e.createObject("CounterFrame", kiosk);
    // No collider here: the frame only gives the slide something to hold on to.
    frame->addComponent<engine::Rigidbody>()->setKinematic(true);
    engine::GameObject* dr = drawerLook.place(kiosk, "KioskDrawer", kKioskDrawerClosed);
    box(dr, vec3(0), kKioskDrawerSize);
    dr->addComponent<engine::Rigidbody>()->setMass(3.0f);
    auto* slide = dr->addComponent<engine::SliderJoint>();
    // Local -z, the side the handle is on; the kiosk's half turn makes it world +z.
    slide->setAxis(vec3(0, 0, -1));
    slide->setConnectedBody(frame->getComponent<engine::Rigidbody>());
    slide->useLimits = true;
    slide->minDistance = 0.0f;
    slide->maxDistance = kKioskDrawerTravel;
    // Centred 0.02 beyond the front face and 0.06 deep, the grip reaches from 0.01 inside the face
    // to 0.05 outside it.
    grip(dr, "Handle", vec3(0, 0, -kKioskDrawerSize.z * 0.5f - 0.02f), vec3(kKioskDrawerSize.x, 0.14f, 0.06f));
    selfLocking(dr, DraggableDoor::Type::Position, drawer, 0.5f)->FindHandles();
}

} // namespace

void buildHandlingProps(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject* root = e.createObject("HandlingProps");

    // On the verge a few steps ahead of where the player starts.
    const Blueprint crate5 = smallCrate(0.5f), crate4 = smallCrate(0.4f);
    box(loose(root, "Crate", crate5, vec3(3.0f, 0.25f, -6.9f), 12.0f, 6.0f), vec3(0), vec3(0.5f));
    box(loose(root, "Crate", crate4, vec3(3.9f, 0.2f, -7.6f), -25.0f, 4.0f), vec3(0), vec3(0.4f));
    box(loose(root, "Crate", crate4, vec3(3.05f, 0.7f, -6.95f), 40.0f, 4.0f), vec3(0), vec3(0.4f));
    // In front of the crates, in plain view at the start and clear of the Jump button's corner.
    box(loose(root, "Jerrycan", jerrycan(), vec3(3.4f, kJerrycanSize.y * 0.5f, -5.8f), 70.0f, 3.0f), vec3(0), kJerrycanSize);
    engine::GameObject* tyre = loose(root, "Tyre", content::tyre(), vec3(4.8f, kTyreWidth * 0.5f, -6.6f), 0.0f, 8.0f);
    auto hull = std::make_shared<engine::CollisionMesh>();
    const auto tyreShape = engine::Mesh::cylinder(kTyreRadius, kTyreWidth, 16);
    for (const engine::Vertex& v : tyreShape->vertices()) hull->vertices.push_back(v.position);
    auto* tyreCollider = tyre->addComponent<engine::MeshCollider>();
    tyreCollider->setConvex(true);
    tyreCollider->setMesh(hull);

    // A kiosk in every tile, so the road's repeat shows the same view.
    const RoadsideLayout layout; // the layout the world is built with
    const Blueprint booth = kioskBooth(), leaf = kioskDoorLeaf(), drawer = kioskDrawer();
    const DoorSounds door{engine::ClipSynth::creak(1.2f, 0.45f, 41), engine::ClipSynth::clank(0.35f, 42),
                          engine::ClipSynth::clank(0.5f, 43), engine::ClipSynth::thud(0.8f, 44)};
    const DoorSounds drawerSounds{engine::ClipSynth::creak(0.8f, 0.3f, 45), engine::ClipSynth::clank(0.25f, 46),
                                  engine::ClipSynth::thud(0.35f, 47), engine::ClipSynth::thud(0.6f, 48)};
    for (int k = -layout.tilesEachSide; k <= layout.tilesEachSide; ++k)
        buildKiosk(e, root, kKioskSpot + vec3(layout.distEndlees * static_cast<float>(k), 0, 0), booth, leaf, drawer, door,
                   drawerSounds);
}

} // namespace content

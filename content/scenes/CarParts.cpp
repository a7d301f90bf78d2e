/*
 * Turns three small model tables into asset templates for loose engines, wheels and fuel cans.
 * registerCarParts files one builder per table row under the folder prefix plus the row's name,
 * and makeCarPart looks a part up by that same key, so registration has to come first. Each
 * builder makes its own collider and visuals and passes the root through looseBody, which adds
 * what the kinds have in common. addStarterParts creates no objects: it only appends part names
 * with positions and angles to the starter loot.
 */
#include "content/scenes/CarParts.h"

#include "content/art/CarPartsArt.h"
#include "content/art/RoadsideLayout.h"
#include "content/scenes/CarSounds.h"
#include "content/scenes/FittedWheel.h"
#include "content/scenes/StarterLoot.h"
#include "content/scenes/World.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/car/CarDetail.h"
#include "game/car/FuelTankItem.h"
#include "game/handling/DraggableRigidbody.h"

#include <cmath>

namespace content {
namespace {

using glm::vec3;

// A loose body the player can carry, with its part record.
CarDetail* looseBody(engine::Engine& e, const std::string& name, float mass, DetailType type, engine::Collider* collider,
                     engine::GameObject* root) {
    // The caller has already put the collider on root; it is only recorded here. Fields that
    // belong to one kind, such as torque or wheelRadius, are left for the caller to set on the
    // returned record.
    root->setName(name);
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->setMass(mass);
    rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // Swept, so a thrown part never passes through the ground or a car.
    rb->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    root->addComponent<Grabbex::DraggableRigidbody>();
    auto* d = root->addComponent<CarDetail>();
    d->detailType = type;
    d->detailCollider = collider;
    d->detailRB = rb;
    (void)e;
    return d;
}

// Collision shape of a wheel whose axle is the local x axis: two rings of 12 points, half the
// width to either side of the origin. With radius 0.33, point 0 of a ring lies at y = 0.33, z = 0
// and point 3, a quarter turn on, at y = 0, z = 0.33. The first ring takes indices 0 to 11 and the
// second 12 to 23, which is why the fans start at c * kSides.
std::shared_ptr<engine::CollisionMesh> wheelHull(float radius, float width) {
    auto m = std::make_shared<engine::CollisionMesh>();
    constexpr int kSides = 12;
    for (float x : {-0.5f * width, 0.5f * width})
        for (int i = 0; i < kSides; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / kSides;
            m->vertices.push_back(vec3(x, radius * std::cos(a), radius * std::sin(a)));
        }
    // A convex hull needs no triangles of its own; a fan per cap keeps the mesh valid anyway.
    for (int c = 0; c < 2; ++c)
        for (int i = 1; i + 1 < kSides; ++i)
            m->indices.insert(m->indices.end(), {static_cast<std::uint32_t>(c * kSides), static_cast<std::uint32_t>(c * kSides + i),
                                                 static_cast<std::uint32_t>(c * kSides + i + 1)});
    return m;
}

engine::GameObject* buildEngine(engine::Engine& e, const EngineModel& m) {
    engine::GameObject* root = e.createObject(m.name);
    root->addComponent<engine::MeshRenderer>(engineMesh(m.look));
    const vec3 size = engineSize(m.look);
    auto* box = root->addComponent<engine::BoxCollider>();
    // Raised by half its height, the box has its underside at the object's origin, so an engine's
    // position is the point it stands on.
    box->setCenter({0, size.y * 0.5f, 0});
    box->setSize(size);
    CarDetail* d = looseBody(e, m.name, m.mass, DetailType::Engine, box, root);
    d->torque = m.torque;
    d->FuelRashod = m.fuelRashod;
    return root;
}

engine::GameObject* buildWheel(engine::Engine& e, const WheelModel& m) {
    engine::GameObject* root = e.createObject(m.name);
    auto* hull = root->addComponent<engine::MeshCollider>();
    hull->setMesh(wheelHull(m.radius, partWheelWidth(m.offroad)));
    hull->setConvex(true);
    CarDetail* d = looseBody(e, m.name, m.mass, DetailType::Wheel, hull, root);
    d->wheelRadius = m.radius;
    // The tyre is drawn by a child, so FittedWheel sits on the visual and the root keeps the hull,
    // the rigidbody and the part record.
    engine::GameObject* tyre = e.createObject("Tyre", root);
    tyre->addComponent<engine::MeshRenderer>(partWheelMesh(m.radius, m.offroad));
    tyre->addComponent<FittedWheel>();
    return root;
}

engine::GameObject* buildCanister(engine::Engine& e, const CanisterModel& m) {
    engine::GameObject* root = e.createObject(m.name);
    root->addComponent<engine::MeshRenderer>(canisterMesh(m.litres));
    const vec3 size = canisterSize(m.litres);
    auto* box = root->addComponent<engine::BoxCollider>();
    box->setSize(size);
    looseBody(e, m.name, m.mass, DetailType::Fuel, box, root);
    auto* can = root->addComponent<FuelTankItem>();
    // A new can starts full.
    can->maxVolume = m.litres;
    can->currentVolume = m.litres;
    engine::GameObject* label = e.createObject("VolumeText", root);
    // The label floats 0.14 above the box's half height, measured from the can's origin.
    label->transform().setLocalPosition({0, size.y * 0.5f + 0.14f, 0});
    auto* text = label->addComponent<engine::TextLabel3D>();
    text->characterSize = 0.09f;
    text->color = {1.0f, 0.96f, 0.86f, 1.0f};
    can->currentVolumeText = text;
    auto* pour = root->addComponent<engine::AudioSource>();
    pour->clip = carSounds().pour;
    pour->loop = true;
    // Silent until started through pourSound; as the clip loops, it then has to be stopped as
    // well.
    pour->playOnAwake = false;
    pour->spatialBlend = 1.0f;
    pour->minDistance = 1.5f;
    pour->maxDistance = 15.0f;
    pour->volume = 0.8f;
    can->pourSound = pour;
    return root;
}

} // namespace

const std::vector<EngineModel>& engineModels() {
    static const std::vector<EngineModel> models = {
        {"engine_i4", 0, 130, 0.09f, 14.0f},
        {"engine_v6", 1, 175, 0.12f, 17.0f},
        {"engine_v8", 2, 240, 0.16f, 20.0f},
    };
    return models;
}

const std::vector<WheelModel>& wheelModels() {
    static const std::vector<WheelModel> models = {
        {"wheel_steel", 0.33f, false, 9.0f},
        {"wheel_offroad", 0.36f, true, 11.0f},
    };
    return models;
}

const std::vector<CanisterModel>& canisterModels() {
    static const std::vector<CanisterModel> models = {
        {"fuel_can_10", 10.0f, 5.0f},
        {"fuel_can_20", 20.0f, 8.0f},
    };
    return models;
}

void registerCarParts(engine::Engine& engine) {
    // Each builder captures its row by value, so the template does not depend on the loop's
    // reference.
    for (const EngineModel& m : engineModels())
        engine.assets().add(kCarPartsFolder + m.name, {m.name, [m](engine::Engine& e) { return buildEngine(e, m); }});
    for (const WheelModel& m : wheelModels())
        engine.assets().add(kCarPartsFolder + m.name, {m.name, [m](engine::Engine& e) { return buildWheel(e, m); }});
    for (const CanisterModel& m : canisterModels())
        engine.assets().add(kCarPartsFolder + m.name, {m.name, [m](engine::Engine& e) { return buildCanister(e, m); }});
}

// Takes the bare name: the folder is prepended here, so passing a full path would double the
// prefix and find nothing.
engine::GameObject* makeCarPart(engine::Engine& engine, const std::string& name) {
    const engine::Template* t = engine.assets().load(kCarPartsFolder + name);
    return t ? engine.instantiate(*t) : nullptr;
}

void addStarterParts(StarterLoot& loot, const World& world) {
    struct Spot {
        const char* part;
        float dx, dz, yaw; // from the player's start: along the road, across it (+ towards the road)
    };
    // Down the verge, well past the first car, so a new world starts with a search: a can and a
    // wheel some 60 m on, the engine twice as far.
    static const Spot spots[] = {
        {"fuel_can_20", 62.0f, 0.2f, 20.0f},
        {"wheel_steel", 66.0f, -0.6f, 0.0f},
        {"engine_i4", 124.0f, -0.3f, 10.0f},
    };
    for (const Spot& s : spots) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // "wheel_steel" gives 0, "engine_i4" gives npos. A wheel is then rolled 90 degrees about
        // z, which turns its x axle upright. The steel wheel ends up at the player's start plus
        // (66, 0.25, -0.6).
        const bool wheel = std::string(s.part).rfind("wheel", 0) == 0;
        // Wheels lie flat on their side; everything else stands on the ground.
        loot.spots.push_back({s.part, world.playerStart + vec3(s.dx, wheel ? 0.25f : 0.3f, s.dz),
                              vec3(0.0f, s.yaw, wheel ? 90.0f : 0.0f)});
    }
}

} // namespace content

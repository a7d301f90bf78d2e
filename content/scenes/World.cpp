#include "content/scenes/World.h"

#include "content/player/Climbables.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

constexpr float kShift = 300.0f;

engine::Transform* marker(engine::Engine& e, const char* name, float x) {
    engine::GameObject* o = e.createObject(name);
    o->transform().setPosition({x, 0, 0});
    return &o->transform();
}

} // namespace

World buildWorld(engine::Engine& e) {
    World w;
    engine::GameObject* sun = e.createObject("Sun");
    sun->transform().setEulerAngles({48, -30, 0});
    sun->addComponent<engine::Light>();

    engine::GameObject* ground = e.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<engine::BoxCollider>()->setSize({4 * kShift + 600, 1, 600});
    engine::GameObject* sand = e.createObject("Sand");
    sand->addComponent<engine::MeshRenderer>(engine::Mesh::plane({4 * kShift + 600, 600}),
                                            engine::Material{{0.86f, 0.70f, 0.47f, 1}});
    engine::GameObject* road = e.createObject("Road");
    road->transform().setPosition({0, 0.01f, 0});
    road->addComponent<engine::MeshRenderer>(engine::Mesh::plane({4 * kShift + 600, 8}),
                                            engine::Material{{0.27f, 0.26f, 0.26f, 1}});

    w.startMarker = marker(e, "startEndlees", -kShift);
    w.endMarker = marker(e, "endEndlees", kShift);
    w.shift = kShift;
    for (int tile = -3; tile <= 3; ++tile) {
        float x0 = tile * kShift;
        buildWaterTower(e, {x0 + 30, 0, 14}, 0.0f);
        buildLowBillboard(e, {x0 + 45, 0, -9}, 0.0f);
    }
    w.playerStart = {0, 0, -6};
    w.playerYaw = 90.0f;
    w.firstCarSpot = {14, 0.3f, 2.5f};
    w.firstCarYaw = 90.0f;
    return w;
}

} // namespace content

/*
 * Puts together the static world: one road box and one ground box across the whole length, then a
 * row of tiles that each get their own objects but share the road, ground and dune meshes. The
 * fixed props come from sharedPlan, are looked up by kind in the kit and stand as children of
 * their tile. Towers' ladders and pipes are also noted in the returned RoadsideWorld for the scene
 * to use. RoadDressing comes last because it hangs its pools on the finished tiles.
 */
#include "content/art/Roadside.h"

#include "content/art/Buildings.h"
#include "content/art/Ground.h"
#include "content/art/RoadDressing.h"
#include "content/art/RoadsidePlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

namespace content {
namespace {

using glm::vec3;

engine::GameObject* marker(engine::Engine& e, engine::GameObject* root, const char* name, float x) {
    engine::GameObject* m = e.createObject(name, root);
    m->transform().setPosition(vec3(x, 0.0f, 0.0f));
    return m;
}

} // namespace

RoadsideWorld buildRoadside(engine::Engine& e, const RoadsideLayout& layout) {
    engine::Engine::BuildScope scope(e);
    RoadsideWorld world;
    const float period = layout.distEndlees;
    // Written as a negation so that NaN is turned away too; the caller then gets a world whose
    // pointers are all null.
    if (!(period > 0.0f)) {
        engine::Log::error("Roadside: the repeat distance must be positive");
        return world;
    }
    world.root = e.createObject("Roadside");
    world.startEndlees = marker(e, world.root, "startEndlees", layout.startX);
    world.endEndlees = marker(e, world.root, "endEndlees", layout.endX);

    const int n = std::max(0, layout.tilesEachSide);
    // With a period of 300 and n = 3 this is 2100 m, from -1050 to 1050, the same length the tiles
    // cover.
    const float span = period * static_cast<float>(2 * n + 1);
    // One long box each for the road and the ground: no seams under a wheel or a foot.
    auto* road = e.createObject("RoadCollider", world.root)->addComponent<engine::BoxCollider>();
    road->setCenter(vec3(0.0f, kRoadTop - 0.5f, 0.0f));
    road->setSize(vec3(span, 1.0f, 2.0f * kRoadHalfWidth));
    auto* ground = e.createObject("GroundCollider", world.root)->addComponent<engine::BoxCollider>();
    ground->setCenter(vec3(0.0f, -0.5f, 0.0f));
    ground->setSize(vec3(span, 1.0f, 2.0f * kGroundHalfDepth));

    auto roadMesh = roadTileMesh(period);
    auto groundMesh = groundTileMesh(period);
    auto dunes = duneCollisionMesh(period);
    const PropKit kit = makePropKit(period);
    const std::vector<Placement> plan = sharedPlan(period);
    std::vector<engine::GameObject*> tiles;
    const float ladderHeight = kWaterTowerDeckTop + kLadderAboveDeck;
    const Blueprint rails = ladderRails(ladderHeight);

    // Rising k gives rising x, the order by which RoadDressing numbers its stretches and in which
    // the ladders and pipes are listed.
    for (int k = -n; k <= n; ++k) {
        engine::GameObject* tile = e.createObject("Tile " + std::to_string(k), world.root);
        tile->transform().setPosition(vec3(period * static_cast<float>(k), 0.0f, 0.0f));
        auto* roadR = e.createObject("Road", tile)->addComponent<engine::MeshRenderer>(roadMesh);
        roadR->castShadows = false;
        auto* groundR = e.createObject("Ground", tile)->addComponent<engine::MeshRenderer>(groundMesh);
        groundR->castShadows = false;
        e.createObject("Dunes", tile)->addComponent<engine::MeshCollider>()->setMesh(dunes);
        tiles.push_back(tile);

        for (const Placement& p : plan) {
            const KitProp& prop = kit[static_cast<std::size_t>(p.kind)];
            engine::GameObject* o = prop.blueprint.place(tile, prop.name, p.pos, p.yaw, p.scale, p.tint);
            if (p.kind == PropKind::Tower) {
                // The ladder on the tower's road side, climbed facing the tower (local +x to -z).
                engine::GameObject* ladder = rails.place(o, "Ladder", vec3(0, 0, -(kWaterTowerDeckHalf + kLadderStandOff)), 90.0f);
                LadderSpot spot;
                spot.object = ladder;
                // Read in world space after the ladder has been placed under its tower and tile,
                // so the tile's shift is included.
                spot.foot = ladder->transform().position();
                spot.yawDegrees = p.yaw + 90.0f;
                spot.height = ladderHeight;
                // Across x the box runs from -0.4 to 0.6, so more of it lies on the climber's
                // side, and in height from the ground to the top of the rails.
                spot.triggerCenter = vec3(0.1f, ladderHeight * 0.5f, 0.0f);
                spot.triggerSize = vec3(1.0f, ladderHeight, 0.9f);
                world.ladders.push_back(spot);
            } else if (p.kind == PropKind::Pipe) {
                world.crouchObstacles.push_back(o);
            }
        }
    }
    world.dressing = world.root->addComponent<RoadDressing>();
    world.dressing->build(tiles, period, layout.dressingSeed);
    return world;
}

} // namespace content

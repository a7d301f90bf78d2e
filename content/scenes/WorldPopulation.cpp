#include "content/scenes/WorldPopulation.h"

#include "content/art/Ground.h"
#include "content/art/RoadsideLayout.h"
#include "content/art/Shapes.h"
#include "content/art/TileRandom.h"
#include "content/scenes/CarParts.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CarSpawnPoint.h"
#include "game/world/RandomDrop.h"
#include "game/world/SpawnItemPoint.h"
#include "game/world/SpawnItemsManager.h"
#include "game/world/UnderTerrainTrigger.h"
#include "game/world/WindBall.h"

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace content {
namespace {

using glm::vec3;

// The stretch the player can reach between relocations, with the search radius either side.
constexpr float kStretchStart = -380.0f;
constexpr float kStretchEnd = 380.0f;
// Item points stand off the shoulders, between the delineators and the fence.
constexpr float kItemPointZ = 7.0f;
// Cars stand nose to the road on the far verge, clear of the shoulder and the poles.
constexpr float kCarSpotZ = 8.2f;
constexpr float kCarSpotY = 0.3f;
// The first stretch past the start is kept for the starter parts, the food and the first car.
constexpr float kStartClearFrom = -15.0f;
constexpr float kStartClearTo = 40.0f;
// A new world's start asks for a search: the points this near the start stand as if already
// rolled, so the nearest loot is the starter placement, until the road first relocates.
constexpr float kStartQuiet = 125.0f;
constexpr float kCarsClearOfStart = 60.0f;
constexpr int kWindBalls = 3;
constexpr float kWindSideOffset = 40.0f;

std::vector<SpawnItemsPrefab> tableRows(engine::Engine& e, const std::vector<ItemTableRow>& rows) {
    std::vector<SpawnItemsPrefab> out;
    for (const ItemTableRow& r : rows) {
        const engine::Template* t = e.assets().load(r.asset);
        if (!t) continue;
        SpawnItemsPrefab row;
        row.prefab = t;
        row.chanse = static_cast<std::uint8_t>(r.chanse);
        row.pool = static_cast<std::uint8_t>(r.pool);
        out.push_back(row);
    }
    return out;
}

// Props of every tile that an item point must keep away from (tile-local x, side of the road).
bool besideProp(float x, float side) {
    const float u = x - 300.0f * std::round(x / 300.0f);
    if (side > 0.0f && std::abs(u + 100.0f) < 8.0f) return true; // the bus shelter
    if (std::abs(u - 40.0f * side) < 3.0f) return true;           // the warning signs
    return std::abs(u) < 2.0f;                                     // the km posts
}

void itemPoints(engine::Engine& e, TileRandom& rng, float startX) {
    for (float side : {-1.0f, 1.0f}) {
        for (float x = kStretchStart + rng.range(0.0f, 20.0f); x < kStretchEnd; x += rng.range(kItemPointSpacingMin, kItemPointSpacingMax)) {
            if ((x > kStartClearFrom && x < kStartClearTo) || besideProp(x, side)) continue;
            engine::GameObject* o = e.createObject("SpawnItemPoint");
            o->transform().setPosition(vec3(x, 0.0f, side * kItemPointZ));
            o->setLayer(kItemPointLayer);
            auto* box = o->addComponent<engine::BoxCollider>();
            box->setTrigger(true);
            box->setSize(vec3(0.5f));
            box->setCenter(vec3(0.0f, 0.25f, 0.0f));
            const int n = 2 + static_cast<int>(rng.range(0.0f, 2.999f));
            for (int i = 0; i < n; ++i) {
                engine::GameObject* m = e.createObject("RandomDrop", o);
                // A little above the ground, spread along the verge: things settle where they land.
                m->transform().setPosition(vec3(x + rng.range(-2.0f, 2.0f), 0.35f, side * (kItemPointZ + rng.range(-0.8f, 0.8f))));
                m->addComponent<RandomDrop>();
            }
            auto* point = o->addComponent<SpawnItemPoint>();
            point->CallMyMethod();
            point->usedSpawn = std::abs(x - startX) < kStartQuiet;
        }
    }
}

void carSpots(engine::Engine& e, TileRandom& rng) {
    for (float x = kStretchStart + rng.range(0.0f, 60.0f); x < kStretchEnd; x += rng.range(150.0f, 250.0f)) {
        // Nudged along the road, not dropped, so the spacing stays within the 150 to 250 m.
        if (std::abs(x) < kCarsClearOfStart) x = kCarsClearOfStart;
        while (besideProp(x, 1.0f)) x += 6.0f;
        engine::GameObject* o = e.createObject("CarSpawnPoint");
        o->transform().setPosition(vec3(x, kCarSpotY, kCarSpotZ));
        o->addComponent<CarSpawnPoint>();
    }
}

void windBalls(engine::Engine& e, engine::Transform& player, TileRandom& rng) {
    const glm::vec4 dry(0.62f, 0.5f, 0.32f, 1.0f);
    // They are blown towards a point out on the player's left, so they tumble along in sight
    // without rolling into the player's way.
    engine::GameObject* windTarget = e.createObject("WindTarget", &player.gameObject());
    windTarget->transform().setLocalPosition(vec3(-kWindSideOffset, 0.0f, 0.0f));
    for (int i = 0; i < kWindBalls; ++i) {
        engine::GameObject* o = e.createObject("WindBall");
        o->transform().setPosition(vec3(60.0f + 45.0f * static_cast<float>(i), 0.6f, rng.range(30.0f, 50.0f)));
        o->transform().setLocalScale(vec3(1.1f));
        o->addComponent<engine::MeshRenderer>(lumpySphere(17u + static_cast<std::uint32_t>(i), 0.18f, 9, 6),
                                              engine::Material{dry});
        o->addComponent<engine::SphereCollider>();
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(0.4f);
        auto* ball = o->addComponent<WindBall>();
        ball->target = &windTarget->transform();
        ball->force = 1.2f;
    }
}

void underTerrain(engine::Engine& e) {
    // Below the ground slab (top at 0, 1 m thick) along the whole stretch the world is drawn over.
    engine::GameObject* o = e.createObject("UnderTerrainTrigger");
    o->transform().setPosition(vec3(0.0f, -6.0f, 0.0f));
    auto* box = o->addComponent<engine::BoxCollider>();
    box->setTrigger(true);
    box->setSize(vec3(2200.0f, 8.0f, 2.0f * kGroundHalfDepth));
    o->addComponent<UnderTerrainTrigger>();
}

} // namespace

const ItemTables& itemTables() {
    // About 60 positions roll per km of road. Most of them give nothing: the empty share has the
    // top weight, so water turns up about every 700 m, food a little less often, a canister every
    // 5 km or so and an engine or a wheel every 1 to 2 km.
    static const ItemTables t = [] {
        ItemTables tables;
        tables.eat = {{"Items/WaterBottle", 15, 12}, {"Items/FoodCan", 10, 3}, {"Items/Bread", 10, 3}};
        for (const CanisterModel& m : canisterModels()) tables.eat.push_back({kCarPartsFolder + m.name, m.litres < 15.0f ? 3 : 2, 2});
        for (const EngineModel& m : engineModels()) tables.engines.push_back({kCarPartsFolder + m.name, 4, 2});
        for (const WheelModel& m : wheelModels()) tables.wheels.push_back({kCarPartsFolder + m.name, 6, 2});
        tables.emptyShare = 336;
        return tables;
    }();
    return t;
}

void populateWorld(engine::Engine& e, SpawnItemsManager& spawner, engine::Transform& player) {
    engine::Layers::registerLayer(kItemPointLayer, "ItemPoint");
    spawner.findItemLayer = engine::Layers::mask(kItemPointLayer);
    const ItemTables& tables = itemTables();
    spawner.itemToSpawnEat = tableRows(e, tables.eat);
    spawner.itemToSpawnEngines = tableRows(e, tables.engines);
    spawner.itemToSpawnWheels = tableRows(e, tables.wheels);
    // The empty share is made of rows without copies: drawn, they place nothing. They come last
    // in the combined order, so they shift no item's identity in a save. A row weighs at most 100.
    for (int left = tables.emptyShare; left > 0; left -= 100) {
        SpawnItemsPrefab nothing;
        nothing.chanse = static_cast<std::uint8_t>(std::min(left, 100));
        spawner.itemToSpawnWheels.push_back(nothing);
    }

    TileRandom rng(0x5eed'0a11u);
    itemPoints(e, rng, player.position().x);
    carSpots(e, rng);
    windBalls(e, player, rng);
    underTerrain(e);

    // The authoring steps: the combined table, every item point, the car table and locations.
    spawner.ConnectAllItems();
    spawner.GetAllPoint();
    spawner.GetAllCarsToSpawn();
    spawner.GetAllCarSpawn();
}

} // namespace content

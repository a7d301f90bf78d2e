// The road of the real game scene, headless: the item points and car locations as laid out, and
// a walk down the verge on which loot appears ahead and settles on the ground.
#include "content/scenes/WorldPopulation.h"
#include "game/car/CarDetail.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/world/SpawnItemPoint.h"
#include "game/world/SpawnItemsManager.h"
#include "tests/support/GameRuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

class WorldPopulationTest : public testing_support::GameRuntimeFixture {
protected:
    SpawnItemsManager* spawner = nullptr;

    void SetUp() override {
        startGame({1280, 720});
        game->engine.scenes().loadScene(2);
        game->engine.stepFrames(5);
        spawner = SpawnItemsManager::instance;
        ASSERT_NE(spawner, nullptr);
    }
};

TEST_F(WorldPopulationTest, PointsLineBothVergesAndCarLocationsAreSpacedOut) {
    std::map<bool, std::vector<float>> sides;
    for (SpawnItemPoint* p : spawner->spawnItemsPoint) {
        EXPECT_GE(p->spawnPoints.size(), 2u);
        EXPECT_LE(p->spawnPoints.size(), 4u);
        sides[p->transform().position().z > 0.0f].push_back(p->transform().position().x);
    }
    ASSERT_EQ(sides.size(), 2u);
    for (auto& [side, xs] : sides) {
        std::sort(xs.begin(), xs.end());
        ASSERT_GE(xs.size(), 2u);
        for (std::size_t i = 1; i < xs.size(); ++i) {
            const float gap = xs[i] - xs[i - 1];
            // The content's spacing, or twice it where a point was left out beside a prop or in
            // the start's clear stretch.
            EXPECT_GE(gap, content::kItemPointSpacingMin) << side << " " << xs[i];
            EXPECT_LE(gap, 2.0f * content::kItemPointSpacingMax) << side << " " << xs[i];
        }
    }
    std::vector<float> cars;
    for (const SpawnPoint& p : spawner->spawnPoints) cars.push_back(p.position->position().x);
    std::sort(cars.begin(), cars.end());
    ASSERT_GE(cars.size(), 3u);
    for (std::size_t i = 1; i < cars.size(); ++i) {
        EXPECT_GE(cars[i] - cars[i - 1], 150.0f);
        EXPECT_LE(cars[i] - cars[i - 1], 260.0f);
    }
    EXPECT_GE(spawner->CarsToSpawn.size(), 3u);
    EXPECT_EQ(spawner->CarsToSpawn[0].prefabNameResources, spawner->firstNameCar);
    EXPECT_EQ(spawner->itemToSpawn.size(),
              spawner->itemToSpawnEat.size() + spawner->itemToSpawnEngines.size() + spawner->itemToSpawnWheels.size());
}

// The first car stands without an engine and a wheel: a new world asks for a walk to find them,
// with water at hand for it, and the roadside near the start does not cut the walk short.
TEST_F(WorldPopulationTest, ANewWorldStartsWithASearch) {
    engine::GameObject* player = GameModeManager::instance->player.get();
    const glm::vec3 start = player->transform().position();
    auto nearest = [&](auto is) {
        float best = 1e9f;
        for (SpawnItemsPrefab& r : spawner->itemToSpawn)
            for (engine::GameObject* c : r.poolPrefabs)
                if (c->activeSelf() && is(*c))
                    best = std::min(best, glm::distance(glm::vec2(c->transform().position().x, c->transform().position().z),
                                                        glm::vec2(start.x, start.z)));
        return best;
    };
    auto part = [](DetailType type) {
        return [type](engine::GameObject& c) {
            auto* d = c.getComponent<CarDetail>();
            return d && d->detailType == type;
        };
    };
    // Down the verge as far as the engine, the points on the way rolling as the player passes.
    for (float x = start.x; x < start.x + 120.0f; x += 5.0f) {
        player->transform().setPosition({x, 1.0f, start.z});
        game->engine.stepFrames(3);
    }
    EXPECT_GE(nearest(part(DetailType::Engine)), 120.0f);
    EXPECT_GE(nearest(part(DetailType::Wheel)), 60.0f);
    EXPECT_GE(nearest([](engine::GameObject& c) { return c.getComponent<FuelTankItem>() != nullptr; }), 60.0f);
    EXPECT_LE(nearest([](engine::GameObject& c) { return c.name() == "WaterBottle"; }), 30.0f);
}

TEST_F(WorldPopulationTest, WalkingDownTheVergeBringsLootThatSettlesOnTheGround) {
    engine::GameObject* player = GameModeManager::instance->player.get();
    auto active = [&] {
        std::vector<engine::GameObject*> out;
        for (SpawnItemsPrefab& r : spawner->itemToSpawn)
            for (engine::GameObject* c : r.poolPrefabs)
                if (c->activeSelf()) out.push_back(c);
        return out;
    };
    auto walk = [&](float from, float to) {
        for (float x = from; x < to; x += 5.0f) {
            player->transform().setPosition({x, 1.0f, -5.0f});
            game->engine.stepFrames(3);
        }
    };
    // A new world's start is quiet until the road first relocates: once down the verge and past
    // the end marker, which brings the player back by a repeat of the road and re-arms every point.
    walk(0.0f, 310.0f);
    // Then down the verge in 5 m steps, short of the end marker, and on past it for the next
    // repeat. Most positions roll nothing, so a few items come over the laps; what each lap brings
    // must settle on the ground at the verge.
    int found = 0;
    for (int lap = 0; lap < 4 && found < 2; ++lap) {
        const std::vector<engine::GameObject*> before = active();
        walk(0.0f, 280.0f);
        game->engine.stepFrames(240); // four seconds to settle
        for (engine::GameObject* c : active()) {
            if (std::find(before.begin(), before.end(), c) != before.end()) continue;
            ++found;
            const glm::vec3 p = c->transform().position();
            EXPECT_GT(p.y, -0.05f) << c->name() << " sank at " << p.x;
            EXPECT_LT(p.y, 0.6f) << c->name() << " floats at " << p.x;
            EXPECT_GT(std::abs(p.z), 5.5f) << c->name() << " on the verge, off the road";
        }
        walk(280.0f, 310.0f);
    }
    EXPECT_GE(found, 2);
}

} // namespace

#pragma once
// The game-mode scene with a spawner ready to roll: item templates registered in code, item
// points with their colliders on the item-point layer, car templates under "Cars/", and a way to
// find the seed whose next draws land where a case wants them.
#include "tests/game/GameModeFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/car/FuelTankItem.h"
#include "game/world/RandomDrop.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class WorldFixture : public GameModeFixture {
protected:
    static constexpr int kPointLayer = 9;
    engine::PhysicsWorld physics{e};

    void SetUp() override {
        buildScene();
        engine::Layers::registerLayer(kPointLayer, "ItemPoint");
        spawner->findItemLayer = engine::Layers::mask(kPointLayer);
        player->transform().setPosition({0, 0, 0});
    }

    // A plain item template ("water") or a canister ("fcan", 20 litres, empty).
    const engine::Template* itemTemplate(const std::string& name) {
        auto t = std::make_unique<engine::Template>();
        t->name = name;
        t->build = [name](engine::Engine& en) {
            engine::GameObject* o = en.createObject(name);
            if (name.front() == 'f') o->addComponent<FuelTankItem>()->currentVolume = 0.0f;
            return o;
        };
        templates.push_back(std::move(t));
        return templates.back().get();
    }
    SpawnItemsPrefab& row(const std::string& name, int chanse, int pool) {
        SpawnItemsPrefab r;
        r.prefab = itemTemplate(name);
        r.chanse = static_cast<std::uint8_t>(chanse);
        r.pool = static_cast<std::uint8_t>(pool);
        spawner->itemToSpawn.push_back(r);
        return spawner->itemToSpawn.back();
    }
    void addCarTemplate(const std::string& name) {
        e.assets().add("Cars/" + name, engine::Template{name, [name](engine::Engine& en) { return en.createObject(name); }});
    }
    engine::Transform* spot(glm::vec3 p) {
        engine::Transform* t = &e.createObject("spot")->transform();
        t->setPosition(p);
        return t;
    }
    // An item point with its trigger box on the item-point layer and n RandomDrop children.
    SpawnItemPoint* itemPoint(glm::vec3 p, int n) {
        engine::GameObject* o = e.createObject("ItemPoint");
        o->transform().setPosition(p);
        o->setLayer(kPointLayer);
        o->addComponent<engine::BoxCollider>()->setTrigger(true);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* m = e.createObject("drop", o);
            m->transform().setPosition(p + glm::vec3(0.0f, 0.5f, static_cast<float>(i)));
            m->addComponent<RandomDrop>();
        }
        auto* point = o->addComponent<SpawnItemPoint>();
        point->MyMethod();
        spawner->spawnItemsPoint.push_back(point);
        return point;
    }
    // The first seed from 1 whose first draw of `draw` satisfies `want`; the generator is left
    // seeded with it, so the next roll makes exactly that draw.
    static std::uint64_t seedWhere(const std::function<int()>& draw, const std::function<bool(int)>& want) {
        for (std::uint64_t s = 1; s < 100000; ++s) {
            engine::Random::seed(s);
            if (want(draw())) {
                engine::Random::seed(s);
                return s;
            }
        }
        ADD_FAILURE() << "no seed found";
        return 0;
    }
    // Starts the spawner (pools, first search) with the player standing still.
    void startUp() { e.stepFrames(2); }
    // A table of one canister row with one copy, started; the copy.
    engine::GameObject* startWithOneCanister() {
        row("fcan", 100, 1);
        startUp();
        return spawner->itemToSpawn[0].poolPrefabs[0];
    }

    std::vector<std::unique_ptr<engine::Template>> templates;
};

} // namespace testing_support

#include "content/scenes/FoodProps.h"

#include "content/scenes/StarterLoot.h"

#include "content/art/Blueprint.h"
#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/handling/DraggableRigidbody.h"
#include "game/survival/EatItem.h"

#include <string>
#include <vector>

namespace content {
namespace {

using glm::vec3;
using glm::vec4;

// A water bottle: a tall clear-blue cylinder with a white cap; it quenches, it does not feed.
// A can of food: stew in a red-labelled tin, some of both. Bread: feeds, and is dry.
constexpr float kBottleRadius = 0.045f, kBottleHeight = 0.28f;
constexpr float kCanRadius = 0.05f, kCanHeight = 0.11f;
constexpr vec3 kBreadSize{0.26f, 0.1f, 0.12f};

Blueprint bottleLook() {
    Blueprint b;
    b.part(*engine::Mesh::cylinder(kBottleRadius, kBottleHeight * 0.82f, 12), vec3(0, -kBottleHeight * 0.09f, 0),
           vec4(0.45f, 0.72f, 0.92f, 1.0f));
    b.part(*engine::Mesh::cylinder(kBottleRadius * 0.45f, kBottleHeight * 0.12f, 10), vec3(0, kBottleHeight * 0.38f, 0),
           vec4(0.55f, 0.78f, 0.95f, 1.0f));
    b.part(*engine::Mesh::cylinder(kBottleRadius * 0.5f, kBottleHeight * 0.06f, 10), vec3(0, kBottleHeight * 0.47f, 0),
           vec4(0.95f, 0.95f, 0.92f, 1.0f));
    b.part(*engine::Mesh::cylinder(kBottleRadius + 0.003f, kBottleHeight * 0.22f, 12), vec3(0, -kBottleHeight * 0.05f, 0),
           vec4(0.20f, 0.45f, 0.85f, 1.0f));
    return b;
}

Blueprint canLook() {
    Blueprint b;
    b.part(*engine::Mesh::cylinder(kCanRadius, kCanHeight, 12), vec3(0), vec4(0.75f, 0.76f, 0.76f, 1.0f));
    b.part(*engine::Mesh::cylinder(kCanRadius + 0.002f, kCanHeight * 0.7f, 12), vec3(0), vec4(0.72f, 0.18f, 0.14f, 1.0f));
    return b;
}

Blueprint breadLook() {
    Blueprint b;
    const vec4 crust{0.74f, 0.50f, 0.26f, 1.0f};
    b.box(vec3(0, -kBreadSize.y * 0.15f, 0), kBreadSize * vec3(1, 0.7f, 1), crust, false);
    // The risen top, a little narrower.
    b.box(vec3(0, kBreadSize.y * 0.3f, 0), kBreadSize * vec3(0.92f, 0.4f, 0.85f), crust * vec4(0.9f, 0.9f, 0.9f, 1), false);
    return b;
}

struct FoodKind {
    std::string name; // template name, and the name of every copy
    float eat;        // health it gives
    float water;      // water it gives
};

struct Kind {
    FoodKind food;
    float mass;
    Blueprint look;
    // Each stands on a box of its size: steady where it is put and where it is dropped.
    vec3 box;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {{"WaterBottle", 0.0f, 40.0f}, 0.5f, bottleLook(), vec3(2 * kBottleRadius, kBottleHeight, 2 * kBottleRadius)},
        {{"FoodCan", 25.0f, 10.0f}, 0.4f, canLook(), vec3(2 * kCanRadius, kCanHeight, 2 * kCanRadius)},
        {{"Bread", 35.0f, 0.0f}, 0.3f, breadLook(), kBreadSize},
    };
    return k;
}

} // namespace

void registerFoodTemplates(engine::Engine& engine) {
    for (const Kind& kind : kinds()) {
        engine.assets().add("Items/" + kind.food.name, {kind.food.name, [&kind](engine::Engine& e) {
                                 engine::GameObject* o = e.createObject(kind.food.name);
                                 o->addComponent<engine::MeshRenderer>(kind.look.mesh(), engine::Material{vec4(1.0f)});
                                 o->setTag("Eat");
                                 auto* rb = o->addComponent<engine::Rigidbody>();
                                 rb->setMass(kind.mass);
                                 rb->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
                                 rb->setCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
                                 o->addComponent<engine::BoxCollider>()->setSize(kind.box);
                                 o->addComponent<Grabbex::DraggableRigidbody>();
                                 auto* item = o->addComponent<EatItem>();
                                 item->Eat = kind.food.eat;
                                 item->Water = kind.food.water;
                                 return o;
                             }});
    }
}

void addStarterFood(StarterLoot& loot) {
    // Ahead on the sand, in sight from where the player starts, on a clear line past the crates
    // and the tyre and off the way to the kiosk: two bottles, a can and bread.
    loot.spots.push_back({"WaterBottle", {9.4f, kBottleHeight * 0.5f, -6.8f}, {0.0f, 0.0f, 0.0f}});
    loot.spots.push_back({"WaterBottle", {9.65f, kBottleHeight * 0.5f, -6.95f}, {0.0f, 20.0f, 0.0f}});
    loot.spots.push_back({"FoodCan", {9.2f, kCanHeight * 0.5f, -7.2f}, {0.0f, 0.0f, 0.0f}});
    loot.spots.push_back({"Bread", {9.95f, kBreadSize.y * 0.5f, -7.25f}, {0.0f, 30.0f, 0.0f}});
    // Across the road, a stock for the search and the first stretch: the road gives water only
    // every kilometre or so.
    for (int i = 0; i < 3; ++i)
        loot.spots.push_back({"WaterBottle", {6.0f + 0.3f * static_cast<float>(i), kBottleHeight * 0.5f, 6.3f + 0.15f * static_cast<float>(i % 2)},
                              {0.0f, 25.0f * static_cast<float>(i), 0.0f}});
    loot.spots.push_back({"Bread", {6.2f, kBreadSize.y * 0.5f, 6.9f}, {0.0f, 10.0f, 0.0f}});
    loot.spots.push_back({"Bread", {6.8f, kBreadSize.y * 0.5f, 6.95f}, {0.0f, 60.0f, 0.0f}});
}

} // namespace content

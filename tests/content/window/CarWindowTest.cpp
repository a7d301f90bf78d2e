// The car work through the real GL path: an engine carried to the open hood, then the cockpit
// while driving, with the driving controls on screen; and a walk down the road to the loot and
// the cars at the verge. With ROADSIDE_CAR_SHOTS set to a folder the frames are kept there
// (car-fitting.png, car-cockpit.png, verge-loot.png, verge-car.png).
#include "tests/content/CarSceneFixture.h"

#include "content/art/RoadDressing.h"
#include "content/art/RoadsideLayout.h"
#include "content/scenes/CarParts.h"
#include "content/scenes/CarSlots.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/car/FuelTankItem.h"
#include "game/player/StriderMovement.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/support/GlWindow.h"
#include "tests/support/ShotSize.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec3;
using render_test::PngImage;

// Pixels within r of p whose green stands out from red and blue.
int greenAround(const PngImage& img, vec2 p, int r) {
    int n = 0;
    for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
        for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            glm::ivec3 c = img.at(x, y);
            n += c.g > c.r + 30 && c.g > c.b + 30;
        }
    return n;
}

class CarWindowTest : public testing_support::CarSceneFixture {
protected:
    void SetUp() override {
        screen = testing_support::shotSize({1280, 720});
        inWindow = true;
        CarSceneFixture::SetUp();
        ASSERT_TRUE(game->renderer) << "no GL window";
    }
    PngImage capture(const std::string& name) {
        PngImage img = testing_support::captureFrame(e(), dir.file(name));
        testing_support::keepShot(dir.file(name), "ROADSIDE_CAR_SHOTS");
        return img;
    }
    // Drops a part into a slot's trigger.
    void fitDirectly(engine::GameObject* part, InterectableObjects* s) {
        part->transform().setPosition(s->transform().position());
        e().stepFrames(3);
        ASSERT_EQ(s->nowDetail, part->getComponent<CarDetail>());
    }
};

} // namespace

TEST_F(CarWindowTest, AnEngineCarriedToTheOpenHoodThenTheCockpitWhileDriving) {
    UI_Manager* ui = UI_Manager::instance;
    InterectableObjects* hood = slot("HoodHinge");
    InterectableObjects* bay = slot(content::kEngineBaySlot);
    hood->Interact();
    e().stepFrames(70);

    // An engine held up before the open bay, as the grab button leaves it in the hands.
    standAt(onCar({1.6f, 0.3f, 4.3f}));
    aimAt(onCar({0.3f, 0.9f, 1.9f}));
    engine::GameObject* block = content::makeCarPart(e(), "engine_v6");
    block->transform().setPosition(eye() + 1.9f * view->forward() - vec3(0, 0.25f, 0));
    block->transform().setRotation(car->transform().rotation());
    e().step();
    hands->CreateJoint(block->getComponent<Grabbex::DraggableRigidbody>());
    e().stepFrames(30);
    ASSERT_EQ(bay->nowDetail, nullptr) << "still in the hands";
    PngImage fitting = capture("car-fitting.png");
    EXPECT_GT(greenAround(fitting, vec2(screen) * 0.5f, 14), 40) << "the hold cursor at the view centre";
    // A step closer and the bay takes it.
    standAt(onCar({1.2f, 0.3f, 3.5f}));
    e().stepUntil([&] { return bay->nowDetail != nullptr; }, 60);
    ASSERT_EQ(bay->nowDetail, block->getComponent<CarDetail>());

    // The missing wheel and a can of fuel, then in through the seat, start and drive.
    fitDirectly(content::makeCarPart(e(), "wheel_steel"), slot("WheelRR"));
    engine::GameObject* can = content::makeCarPart(e(), "fuel_can_20");
    fitDirectly(can, slot(content::kFuelFillerSlot));
    // The can pouring, its label counting down over the rear wing.
    standAt(onCar({-2.95f, 0.3f, -1.86f}));
    aimAt(can->getComponent<FuelTankItem>()->currentVolumeText->transform().position());
    e().stepFrames(20);
    capture("car-pouring.png");
    hood->Interact();
    e().stepFrames(70);
    slot(content::kSeatSlot)->Interact();
    ASSERT_EQ(GameModeManager::instance->myCar, car);
    e().stepFrames(2);
    tap(ui->StaertEngin);
    ASSERT_TRUE(car->engineRunning());
    engine::GameObject* throttle = e().find("Throttle");
    input().touchDown(3, centreOf(throttle));
    e().stepFrames(100);
    EXPECT_GT(car->forwardSpeed(), 5.0f);
    PngImage cockpit = capture("car-cockpit.png");
    input().touchUp(3, centreOf(throttle));
    EXPECT_GT(greenAround(cockpit, centreOf(throttle), 20), 300) << "the throttle on screen";
}

TEST_F(CarWindowTest, WalkingDownTheRoadLootAndCarsStandAtTheVerge) {
    SpawnItemsManager* spawner = SpawnItemsManager::instance;
    // Down the road beside the verge until the rolls have brought a car (the half-empty draw can
    // leave the first locations bare), the road relocating as it does on foot; then a few
    // seconds to settle.
    auto carRolled = [&] {
        for (std::size_t i = 1; i < spawner->CarsToSpawn.size(); ++i)
            if (engine::GameObject* o = spawner->CarsToSpawn[i].spawnedPrefab; o && o->activeSelf()) return true;
        return false;
    };
    for (float walked = 0.0f; walked < 280.0f || (!carRolled() && walked < 3000.0f); walked += 5.0f)
        standAt({position().x + 5.0f, content::kRoadTop, -4.0f});
    e().stepFrames(240);

    engine::GameObject* item = nullptr;
    for (SpawnItemsPrefab& row : spawner->itemToSpawn)
        for (engine::GameObject* c : row.poolPrefabs)
            if (c->activeSelf() &&
                (!item || glm::distance(c->transform().position(), position()) < glm::distance(item->transform().position(), position())))
                item = c;
    ASSERT_NE(item, nullptr) << "no loot along the way";
    const vec3 at = item->transform().position();
    EXPECT_GT(at.y, -0.05f) << item->name() << " sank";
    EXPECT_LT(at.y, 0.6f) << item->name() << " floats";
    // Close enough that a player would see what it is.
    standAt({at.x - 1.6f, content::kRoadTop, at.z - std::copysign(0.8f, at.z)});
    aimAt(at);
    e().stepFrames(2);
    capture("verge-loot.png");

    // Every car the rolls brought stands on the wheels it has.
    platform::VehicleController* rolled = nullptr;
    for (std::size_t i = 1; i < spawner->CarsToSpawn.size(); ++i) {
        engine::GameObject* o = spawner->CarsToSpawn[i].spawnedPrefab;
        if (!o || !o->activeSelf()) continue;
        auto* c = o->getComponent<platform::VehicleController>();
        SCOPED_TRACE(o->name());
        for (const char* hub : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            InterectableObjects* s = slotOf(c, hub);
            ASSERT_TRUE(s && s->wheel);
            if (s->nowDetail) {
                EXPECT_TRUE(s->wheel->isGrounded()) << hub;
            }
        }
        EXPECT_GT(c->transform().up().y, 0.97f) << "upright";
        if (!rolled || o->transform().position().x > rolled->transform().position().x) rolled = c;
    }
    ASSERT_NE(rolled, nullptr) << "no car at the verge";
    const vec3 carAt = rolled->transform().position();
    standAt({carAt.x - 7.0f, content::kRoadTop, 1.0f});
    aimAt(carAt + vec3(0, 0.6f, 0));
    e().stepFrames(2);
    capture("verge-car.png");
}

namespace {

// What stands in a tile's dressing: each prop's name and tile-local place on the ground.
struct StandingProp {
    std::string name;
    vec2 at;
};

std::vector<StandingProp> dressingOf(engine::Engine& e, int tile) {
    std::vector<StandingProp> props;
    engine::GameObject* root = e.find("Roadside");
    engine::Transform* t = root ? root->transform().find("Tile " + std::to_string(tile) + "/Dressing") : nullptr;
    if (!t) return props;
    for (int i = 0; i < t->childCount(); ++i) {
        const engine::GameObject& o = t->child(i)->gameObject();
        if (!o.activeSelf()) continue;
        const vec3 p = t->child(i)->localPosition();
        props.push_back({o.name(), vec2(p.x, p.z)});
    }
    return props;
}

// The share of props that stand in both stretches: the same kind within 2 m of the same place.
double alike(const std::vector<StandingProp>& a, const std::vector<StandingProp>& b) {
    std::vector<bool> used(b.size(), false);
    int matched = 0;
    for (const StandingProp& p : a)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!used[j] && b[j].name == p.name && glm::distance(b[j].at, p.at) < 2.0f) {
                used[j] = true;
                ++matched;
                break;
            }
    const std::size_t most = std::max(a.size(), b.size());
    return most ? static_cast<double>(matched) / static_cast<double>(most) : 1.0;
}

} // namespace

// Three kilometres down the road on foot, the road relocating every 300 m: each stretch the
// player walks into is dressed unlike the one before (printed: the share of props alike).
TEST_F(CarWindowTest, AWalkOfThreeKilometresShowsNoTwoStretchesAlike) {
    auto* dressing = e().find("Roadside")->getComponent<content::RoadDressing>();
    ASSERT_NE(dressing, nullptr);
    std::vector<std::vector<StandingProp>> stretches;
    std::int64_t current = 0;
    bool first = true;
    for (float walked = 0.0f; walked < 3000.0f; walked += 10.0f) {
        auto* movement = body->getComponent<StriderMovement>();
        movement->setEnabled(false);
        body->transform().setPosition({position().x + 10.0f, content::kRoadTop, -4.0f});
        movement->setEnabled(true);
        e().stepFrames(1);
        const int tile = static_cast<int>(std::lround(position().x / 300.0f));
        const std::int64_t stretch = dressing->stretchOfTile(tile);
        if (!first && stretch == current) continue;
        first = false;
        current = stretch;
        stretches.push_back(dressingOf(e(), tile));
        if (std::getenv("ROADSIDE_CAR_SHOTS")) {
            e().stepFrames(1);
            capture("walk-stretch-" + std::to_string(stretches.size()) + ".png");
        }
    }
    ASSERT_GE(stretches.size(), 10u) << "3 km is ten stretches";
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        const double share = alike(stretches[i - 1], stretches[i]);
        std::printf("stretch %zu -> %zu: %zu and %zu props, %.2f alike\n", i - 1, i, stretches[i - 1].size(), stretches[i].size(), share);
        EXPECT_LT(share, 0.5) << "stretches " << i - 1 << " and " << i;
    }
    // The measure knows a repeat when it sees one.
    EXPECT_DOUBLE_EQ(alike(stretches[0], stretches[0]), 1.0);
}

// The real game, headless: from the loading scene through the menu's play button into the game
// scene, then across both ends of the road.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameModeManager.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameRuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

// Starts the whole game at 1280 by 720 and works its menus through mouse input alone, so a click
// passes through the same UI handling as a player's.
class GameFlowTest : public testing_support::GameRuntimeFixture {
protected:
    void SetUp() override { startGame({1280, 720}); }

    // Presses and releases the mouse on the centre of a named UI element.
    void click(const std::string& name) {
        // The press and the release each get their own step, so the UI sees them in separate
        // frames. The element must exist and have a RectTransform, whose screen centre is the
        // point clicked.
        engine::GameObject* o = e().find(name);
        ASSERT_NE(o, nullptr) << name;
        glm::vec2 at = o->getComponent<engine::RectTransform>()->screenRect().center();
        game->input.mouseMove(at);
        game->input.mouseDown(0);
        e().step();
        game->input.mouseUp(0);
        e().step();
    }
};

} // namespace

// Build index 1 is the menu and 2 the game scene. Each wait has a frame limit, so a scene that
// fails to load ends the test instead of hanging it.
TEST_F(GameFlowTest, LoadingMenuPlayAndTheEndlessRoad) {
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 200)) << "the menu loads";
    e().stepFrames(2);
    ASSERT_NE(e().find("PlayButton"), nullptr) << "a fresh install offers play";
    EXPECT_EQ(e().find("ContinueButton"), nullptr);
    click("PlayButton");
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 2; }, 10));
    e().stepFrames(30);

    GameModeManager* gm = GameModeManager::instance;
    ASSERT_NE(gm, nullptr);
    engine::GameObject* car = e().find("1_j_car");
    ASSERT_NE(car, nullptr);
    engine::GameObject* spot = e().find("SpawnFirst");
    EXPECT_LT(glm::distance(car->transform().position(), spot->transform().position()), 0.5f)
        << "the first car stands at its spot: " << car->transform().position().x << " " << car->transform().position().y
        << " " << car->transform().position().z;
    e().stepFrames(120);
    EXPECT_GT(car->transform().up().y, 0.98f) << "the car stands on its wheels";
    EXPECT_LT(glm::distance(car->transform().position(), spot->transform().position()), 0.5f) << "and stays";
    engine::Transform& player = gm->player->transform();
    EXPECT_TRUE(gm->player->activeSelf());

    // Read before the first jump and compared after both, so distance added by either relocation
    // would show.
    float odometer = gm->odometr->rawValue;
    glm::vec3 p = player.position();
    // The relocation keeps the overshoot. With the end at 100 and a distance of 180, a player put
    // at 100.5 must turn up at -79.5, not at a fixed point; the start of the road mirrors this.
    player.setPosition({gm->endEndlees->position().x + 0.5f, p.y, p.z});
    e().stepFrames(3);
    EXPECT_NEAR(player.position().x, gm->endEndlees->position().x + 0.5f - gm->distEndlees, 0.2f);
    p = player.position();
    player.setPosition({gm->startEndlees->position().x - 0.5f, p.y, p.z});
    e().stepFrames(3);
    EXPECT_NEAR(player.position().x, gm->startEndlees->position().x - 0.5f + gm->distEndlees, 0.2f);
    EXPECT_NEAR(gm->odometr->rawValue, odometer, 0.05f) << "relocations add nothing to the odometer";
}

TEST_F(GameFlowTest, TheFirstCarStaysOnItsWheelsThroughSlowFirstFrames) {
    e().scenes().loadScene(2);
    e().step();
    engine::GameObject* car = e().find("1_j_car");
    ASSERT_NE(car, nullptr);
    glm::vec3 start = car->transform().position();
    // A window's first frames can take long: each is capped at 1/3 s, many physics steps at once.
    for (int i = 0; i < 120; ++i) e().frame(i < 6 ? 0.3 : 1.0 / 60.0);
    EXPECT_GT(car->transform().up().y, 0.98f);
    EXPECT_LT(glm::distance(car->transform().position(), start), 0.5f);
}

// The menu's volume slider at full volume: its knob reaches past the track's end, and a press on
// that outer half holds the knob where touched.
TEST_F(GameFlowTest, TheVolumeKnobIsHeldAlsoPastTheTracksEnd) {
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 200));
    e().stepFrames(2);
    engine::GameObject* slider = e().find("SoundSlider");
    ASSERT_NE(slider, nullptr);
    auto* s = slider->getComponent<engine::Slider>();
    ASSERT_FLOAT_EQ(s->value(), 1.0f);
    engine::UiRect track = slider->getComponent<engine::RectTransform>()->screenRect();
    engine::UiRect knob = s->handleRect->screenRect();
    ASSERT_NEAR(knob.center().x, track.max.x, 1.0f) << "the knob is centred on the value";
    ASSERT_GT(knob.max.x, track.max.x) << "the knob reaches past the end";
    // Halfway between the track's end and the knob's right edge: with these at 500 and 512, the
    // press lands at 506.
    glm::vec2 at{(track.max.x + knob.max.x) * 0.5f, knob.center().y};
    game->input.mouseMove(at);
    game->input.mouseDown(0);
    e().step();
    EXPECT_FLOAT_EQ(s->value(), 1.0f) << "the press moved the value";
    const float by = track.width() * 0.25f;
    game->input.mouseMove(at - glm::vec2(by, 0));
    e().step();
    game->input.mouseUp(0);
    e().step();
    // Dragging by a quarter of the track must take off exactly a quarter. On a track from 100 to
    // 500, a value following the pointer itself would read about 0.765 at 406, outside the
    // tolerance, so this shows that the grab offset is kept.
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
}

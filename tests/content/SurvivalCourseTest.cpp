// Survival in the real game scene, played as a new player would with touches only: thirsty,
// walk to a water bottle ahead of the start, pick it up, drink it and see the light come back; die of
// thirst, find the revive button there, go back to the menu and start a fresh game.
#include "tests/content/HandlingCourse.h"

#include "engine/render/Light.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"

namespace {

using namespace handling_course;

class SurvivalCourse : public HandlingCourse {
protected:
    // Through the loading scene and the menu, as a player starts (the loading scene makes the
    // managers that live across scenes, among them the new-game reset's).
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Application::setScreenSize(screen.x, screen.y);
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        game = std::make_unique<app::GameRuntime>(o, makeDevice());
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 600)) << "no menu";
        play();
    }
    void play() {
        e().scenes().loadScene(2);
        e().stepFrames(20);
        body = GameModeManager::instance->player.get();
        view = &GameModeManager::instance->player_controller->transform();
        hands = GameModeManager::instance->dragController.get();
        m = EatManager::instance;
        ASSERT_NE(m, nullptr);
    }
    float sunRed() const { return m->directionalLight->color.r; }

    EatManager* m = nullptr;
};

TEST_F(SurvivalCourse, ThirstyDrinkTheLightComesBackDieAndStartAgain) {
    // The scene's balance: a quarter of the default rate, both meters full, the light the sun's.
    EXPECT_FLOAT_EQ(m->dehydrationRate, 0.25f);
    EXPECT_NEAR(m->currentHealth, 100.0f, 0.01f);
    EXPECT_NEAR(m->currentDehydration, 100.0f, 0.1f);
    EXPECT_NEAR(m->healthSlider->value(), 1.0f, 1e-4f);
    ASSERT_TRUE(m->directionalLight);
    const float dayRed = m->dayColor.r;
    EXPECT_NEAR(sunRed(), dayRed, 0.01f);

    // Six and a half minutes on: thirsty, the light gone blue.
    m->currentDehydration = 20.0f;
    e().step();
    EXPECT_NEAR(sunRed(), 0.2f * dayRed, 0.01f);
    EXPECT_NEAR(m->dehydrationSlider->value(), 0.2f, 0.01f);

    engine::GameObject* bottle = nearest("WaterBottle");
    ASSERT_NE(bottle, nullptr) << "water near the start";
    EXPECT_TRUE(bottle->compareTag("Eat"));
    // Along the shoulder past the jerrycan in front of the crates, which a straight line would
    // shove into the bottles, then up to them.
    ASSERT_TRUE(goTo(vec3(7.0f, 0.0f, -5.0f), 0.3f));
    ASSERT_TRUE(goTo(bottle->transform().position(), 2.3f)); // in reach of the aim (3 m from the eye)
    aimAt(bottle->transform().position());
    tapGrab();
    // The two bottles stand side by side: either will do.
    ASSERT_NE(hands->HeldBody(), nullptr);
    bottle = &hands->HeldBody()->gameObject();
    ASSERT_EQ(bottle->name(), "WaterBottle");
    e().stepFrames(5);
    UI_Manager* ui = UI_Manager::instance;
    ASSERT_TRUE(ui->eatButton->activeSelf()) << "the eat button for what is carried";
    const float drink = bottle->getComponent<EatItem>()->Water, before = m->currentDehydration;
    tap(2, centreOf(ui->eatButton));
    EXPECT_NEAR(m->currentDehydration, before + drink, 0.05f);
    EXPECT_FALSE(bottle->activeSelf()) << "drunk";
    EXPECT_EQ(hands->HeldBody(), nullptr);
    e().step();
    EXPECT_NEAR(sunRed(), (before + drink) / 100.0f * dayRed, 0.01f) << "the light comes back";

    // Parched and nearly dead: thirst takes the rest in 1.5 s and the game freezes.
    m->currentDehydration = 0.0f;
    m->currentHealth = 0.3f;
    ASSERT_TRUE(e().stepUntil([&] { return m->IsGameOver(); }, 120));
    engine::GameObject* panel = e().find("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(e().find("GameOverText")->getComponent<engine::Text>()->text.empty());
    e().step();
    const vec3 deadAt = position();
    walk(vec2(0, 1), [] { return false; }, 60);
    EXPECT_LT(glm::distance(position(), deadAt), 1e-4f) << "frozen, and the joystick under the panel takes no touch";
    // The revive button is there; until the revive ad is wired it does nothing.
    tap(2, centreOf(e().find("ReviveButton")));
    EXPECT_TRUE(m->IsGameOver());

    // Back to the menu: the saved game is reset.
    engine::SettingsStore::shared().setFloat(StoreKeys::CurrentHealth, 40.0f);
    engine::SettingsStore::shared().setFloat(StoreKeys::CurrentDehydration, 10.0f);
    tap(2, centreOf(e().find("GameOverMenu")));
    e().stepFrames(3);
    ASSERT_EQ(e().scenes().activeBuildIndex(), 1);
    for (const char* key : {StoreKeys::CurrentHealth, StoreKeys::CurrentDehydration, StoreKeys::PlayerPos})
        EXPECT_FALSE(engine::SettingsStore::shared().hasKey(key)) << key;

    // And a fresh start: full meters, time running.
    play();
    EXPECT_FALSE(m->IsGameOver());
    EXPECT_NEAR(m->currentHealth, 100.0f, 0.01f);
    EXPECT_NEAR(m->currentDehydration, 100.0f, 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(e().find("GameOverPanel"));
    EXPECT_TRUE(nearest("WaterBottle")->activeSelf()) << "a new world has its water again";
}

} // namespace

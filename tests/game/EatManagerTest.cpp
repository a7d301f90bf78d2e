// The survival meters in a small game scene: thirst, then health, running down with game time;
// eating and its overfill; the light following the water level; game over with the game frozen
// (also through the pause panel); the revive; both ways back to the menu.
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/PauseMenu.h"
#include "game/persistence/StoreKeys.h"
#include "game/survival/EatItem.h"
#include "game/survival/EatManager.h"
#include "platform/localization/Localization.h"
#include "tests/game/GameFixture.h"

namespace {

class EatManagerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // The order of adding fixes the build indices: Loading is 0, Menu 1 and Game 2, the
        // numbers the tests load and compare.
        for (const char* name : {"Loading", "Menu"}) e.scenes().addScene(name, [](engine::Engine&) {});
        e.scenes().addScene("Game", [this](engine::Engine& g) { build(g); });
        e.createObject("achievements")->addComponent<AchievementSystem>(); // survives the scene changes
        e.scenes().loadScene(2);
        // The scene is built during this frame, and building it is what sets m. The manager dies
        // with the scene, so tests that go back to the menu must not use m afterwards.
        e.step();
        ASSERT_NE(m, nullptr);
    }
    // The manager with its sliders, light, panel and text, at the constructor's settings and
    // full meters.
    void build(engine::Engine& g) {
        engine::GameObject* managers = g.createObject("GamesManagers");
        m = managers->addComponent<EatManager>();
        m->healthSlider = engine::RectTransform::create(g, "Health", managers)->gameObject().addComponent<engine::Slider>();
        m->dehydrationSlider =
            engine::RectTransform::create(g, "Water", managers)->gameObject().addComponent<engine::Slider>();
        m->directionalLight = g.createObject("Sun")->addComponent<engine::Light>();
        m->gameOverPanel = g.createObject("GameOver");
        m->gameOverPanel->setActive(false);
        m->gameOverText = engine::RectTransform::create(g, "GameOverText", m->gameOverPanel.get())
                              ->gameObject().addComponent<engine::Text>();
        // The meters have to be filled before the manager's first frame, because empty health ends
        // the game at once.
        m->currentHealth = 100.0f;
        m->currentDehydration = 100.0f;
        pause = managers->addComponent<PauseMenu>();
    }
    void seconds(double s) { e.stepFrames(static_cast<int>(s * 60.0 + 0.5)); }
    EatItem* item(float eat, float water) {
        auto* i = e.createObject("Food")->addComponent<EatItem>();
        i->Eat = eat;
        i->Water = water;
        return i;
    }

    EatManager* m = nullptr;
    PauseMenu* pause = nullptr;
};

TEST_F(EatManagerTest, ThirstRunsDownFirstThenHealthAtTheSameRate) {
    struct Case {
        float health, water, rate;
        double seconds;
        float health1, water1;
    } cases[] = {
        {50.0f, 0.5f, 1.0f, 1.0, 49.5f, 0.0f},     // the water runs out half way, health pays the rest
        {100.0f, 100.0f, 1.0f, 2.0, 100.0f, 98.0f}, // watered: health holds
        {80.0f, 0.0f, 2.0f, 1.5, 77.0f, 0.0f},     // parched: health falls at the rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " health, " + std::to_string(c.water) + " water");
        m->currentHealth = c.health;
        m->currentDehydration = c.water;
        m->dehydrationRate = c.rate;
        seconds(c.seconds);
        // Sixty small subtractions in float do not add up exactly, hence the tolerance.
        EXPECT_NEAR(m->currentHealth, c.health1, 1e-3f);
        EXPECT_NEAR(m->currentDehydration, c.water1, 1e-3f);
        // The sliders show the fraction of the maximum: 49.5 of 100 is 0.495.
        EXPECT_NEAR(m->healthSlider->value(), c.health1 / 100.0f, 1e-5f);
        EXPECT_NEAR(m->dehydrationSlider->value(), c.water1 / 100.0f, 1e-5f);
    }
    EXPECT_FALSE(m->IsGameOver());
}

TEST_F(EatManagerTest, AnItemAddsAtOnceAndAnOverfillIsClampedOnTheNextFrame) {
    struct Case {
        float health, water, eat, drink;
        float healthAtOnce, waterAtOnce, healthNext, waterNext;
    } cases[] = {
        {50.0f, 90.0f, 0.0f, 30.0f, 50.0f, 120.0f, 50.0f, 100.0f},
        {95.0f, 60.0f, 20.0f, 0.0f, 115.0f, 60.0f, 100.0f, 60.0f},
        {40.0f, 10.0f, 25.0f, 10.0f, 65.0f, 20.0f, 65.0f, 20.0f},
    };
    // With thirst switched off the frame after eating changes nothing but the overfill, so the
    // values can be compared exactly.
    m->dehydrationRate = 0.0f;
    for (const Case& c : cases) {
        m->currentHealth = c.health;
        m->currentDehydration = c.water;
        m->Eating(item(c.eat, c.drink));
        EXPECT_FLOAT_EQ(m->currentHealth, c.healthAtOnce);
        EXPECT_FLOAT_EQ(m->currentDehydration, c.waterAtOnce);
        // In the first case 90 + 30 stands at 120 until this frame brings it down to 100; the
        // third case stays under both maximums and is left as it is.
        e.step();
        EXPECT_FLOAT_EQ(m->currentHealth, c.healthNext);
        EXPECT_FLOAT_EQ(m->currentDehydration, c.waterNext);
    }
}

TEST_F(EatManagerTest, TheLightFollowsTheWaterLevelFromDayToNight) {
    struct Case {
        float water;
        glm::vec4 color;
    } cases[] = {{100.0f, {1, 1, 1, 1}}, {50.0f, {0.5f, 0.5f, 1, 1}}, {0.0f, {0, 0, 1, 1}}};
    m->dehydrationRate = 0.0f;
    for (const Case& c : cases) {
        m->currentDehydration = c.water;
        e.step();
        // Red and green follow the water's share of its maximum while blue and alpha stay at 1, so
        // half the water gives 0.5, 0.5, 1, 1.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m->directionalLight->color[i], c.color[i]) << c.water << " channel " << i;
    }
}

TEST_F(EatManagerTest, HealthAtExactlyZeroEndsTheGameInThatFrameAndFreezesIt) {
    m->currentHealth = 0.0f;
    m->currentDehydration = 10.0f;
    e.step();
    ASSERT_TRUE(m->IsGameOver());
    EXPECT_TRUE(m->gameOverPanel->activeSelf());
    EXPECT_EQ(m->gameOverText->text, platform::Localization::term("GameOver"));
    EXPECT_FLOAT_EQ(m->healthSlider->value(), 0.0f) << "the final values shown";
    // Read back and not assumed to be 10, since the frame that ended the game may have taken its
    // share of thirst first. Slider and light must agree with this final value.
    const float water = m->currentDehydration;
    EXPECT_NEAR(m->dehydrationSlider->value(), water / 100.0f, 1e-6f);
    EXPECT_NEAR(m->directionalLight->color.r, water / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    const double gameTime = engine::Time::time();
    seconds(3.0);
    // Compared exactly: at time scale zero not even a fraction of a frame may be added over the
    // 180 frames.
    EXPECT_EQ(engine::Time::time(), gameTime) << "time stands still";
    EXPECT_FLOAT_EQ(m->currentDehydration, water) << "the meters too";

    // The pause panel over the game-over screen gives back the time scale it found: still frozen.
    pause->Open();
    e.step();
    pause->Resume();
    seconds(1.0);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_TRUE(m->IsGameOver());
}

TEST_F(EatManagerTest, HealthJustAboveZeroLivesOn) {
    m->currentHealth = 0.001f;
    // One unit of water covers this frame's thirst, so health is not charged. Without it, a frame
    // at a rate of 1 would take about 0.017 and the 0.001 would be gone.
    m->currentDehydration = 1.0f;
    e.step();
    EXPECT_FALSE(m->IsGameOver());
    EXPECT_FALSE(m->gameOverPanel->activeSelf());
}

TEST_F(EatManagerTest, TheReviveGivesHalfOfEachMeterAndTimeRunsAgain) {
    // A maximum other than 100 tells half of the maximum from a fixed 50: health must come back as
    // 60, while the water, still out of 100, comes back as 50.
    m->maxHealth = 120.0f;
    m->currentHealth = 0.0f;
    m->currentDehydration = 0.0f;
    e.step();
    ASSERT_TRUE(m->IsGameOver());
    m->RestartGame();
    EXPECT_FALSE(m->IsGameOver());
    EXPECT_FALSE(m->gameOverPanel->activeSelf());
    EXPECT_FLOAT_EQ(m->currentHealth, 60.0f);
    EXPECT_FLOAT_EQ(m->currentDehydration, 50.0f);
    const double gameTime = engine::Time::time();
    seconds(1.0);
    EXPECT_GT(engine::Time::time(), gameTime + 0.9);
    // One second at a rate of 1 takes the water from 50 to 49; health holds because there is still
    // water to pay with.
    EXPECT_NEAR(m->currentDehydration, 49.0f, 1e-3f) << "the meters run again";
    EXPECT_FLOAT_EQ(m->currentHealth, 60.0f);
}

TEST_F(EatManagerTest, LeavingAGameOverThroughThePausePanelsMenuLeavesTimeRunning) {
    m->currentHealth = 0.0f;
    e.step();
    ASSERT_TRUE(m->IsGameOver());
    pause->Open();
    e.step();
    // The menu replaces the game scene in the next frame, so from there on only the engine's own
    // state is looked at.
    pause->BackToMenu(); // the save-and-leave way back
    e.step();
    ASSERT_EQ(e.scenes().activeBuildIndex(), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const double gameTime = engine::Time::time();
    seconds(1.0);
    EXPECT_GT(engine::Time::time(), gameTime + 0.9) << "the menu, and the next game, are not frozen";
}

TEST_F(EatManagerTest, BackToTheMenuAfterAGameOverResetsTheSavedGame) {
    // Values are put on disk first, so that their absence at the end means they were removed and
    // not that they were never saved.
    store().setFloat(StoreKeys::CurrentHealth, 35.0f);
    store().setFloat(StoreKeys::CurrentDehydration, 12.0f);
    store().setString(StoreKeys::PlayerPos, "1|2|3");
    store().save();
    m->currentHealth = 0.0f;
    e.step();
    ASSERT_TRUE(m->IsGameOver());
    // Unlike the pause panel's way back, this one drops the saved game, and it too must set the
    // time scale back to 1 so the menu is not frozen.
    m->BackToMenuClear();
    e.step();
    EXPECT_EQ(e.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(EatManager::instance, nullptr) << "the manager went with the game scene";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Dropping the shared store makes the next call read the file again; a removal made only in
    // memory would show here as a key still present.
    engine::SettingsStore::resetShared(); // what is on disk
    for (const char* key : {StoreKeys::CurrentHealth, StoreKeys::CurrentDehydration, StoreKeys::PlayerPos})
        EXPECT_FALSE(store().hasKey(key)) << key;
}

} // namespace

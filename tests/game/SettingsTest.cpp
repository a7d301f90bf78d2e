/*
 * Checks the settings menu in both directions: stored values reach its controls and the engine
 * when it starts, and a changed control reaches the engine and the store. The fixture wires the
 * component to bare sliders, toggles and buttons and runs one frame, so a test that needs stored
 * values writes them before building. Volume, pause, quality and resolution are set through static
 * calls, not on the fixture's engine object, so tests that change them put them back at the end.
 */
#include "game/flow/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/hud_kit/Odometer.h"
#include "tests/game/GameFixture.h"

class SettingsTest : public testing_support::GameFixture {
protected:
    GameSettings* settings = nullptr;
    engine::GameObject *play = nullptr, *cont = nullptr, *newGame = nullptr;

    engine::Toggle* toggle(const char* name) { return e.createObject(name)->addComponent<engine::Toggle>(); }

    // The fields must be wired before the closing step, because that first frame is when the
    // component loads the store and chooses which buttons to show.
    void build() {
        // The odd height gives a tie at half size: 1081 * 0.5 = 540.5, which shows how the
        // rounding treats halves.
        engine::Application::setScreenSize(2400, 1081);
        settings = e.createObject("settings")->addComponent<GameSettings>();
        settings->soundSlider = e.createObject("sound")->addComponent<engine::Slider>();
        settings->sensitivitySlider = e.createObject("sens")->addComponent<engine::Slider>();
        // The range is widened before any value arrives, so that the 8, 12 and 15 used by the
        // tests fit in it.
        settings->sensitivitySlider->setMaxValue(20.0f);
        settings->muteToggle = toggle("mute");
        settings->lowQualityToggle = toggle("low");
        settings->mediumQualityToggle = toggle("medium");
        settings->highQualityToggle = toggle("high");
        settings->resolution100Toggle = toggle("r100");
        settings->resolution75Toggle = toggle("r75");
        settings->resolution50Toggle = toggle("r50");
        settings->version = e.createObject("version")->addComponent<engine::Text>();
        settings->odometr = e.createObject("odo")->addComponent<platform::Odometer>();
        // The buttons start hidden, so one found active after the step was switched on by the
        // component.
        for (auto** o : {&play, &cont, &newGame}) {
            *o = e.createObject("button");
            (*o)->setActive(false);
        }
        settings->PlayButton = play;
        settings->ContinueButton = cont;
        settings->NewGame = newGame;
        e.step();
    }
};

TEST_F(SettingsTest, AFreshInstallShowsTheDefaultsAndStoresNothing) {
    engine::Application::setVersion("1.4");
    build();
    EXPECT_EQ(settings->version->text, "v 1.4");
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), 1.0f);
    EXPECT_TRUE(settings->highQualityToggle->isOn());
    EXPECT_FALSE(settings->lowQualityToggle->isOn());
    EXPECT_FALSE(settings->muteToggle->isOn());
    EXPECT_TRUE(settings->resolution100Toggle->isOn());
    EXPECT_FALSE(settings->resolution75Toggle->isOn());
    EXPECT_FLOAT_EQ(settings->sensitivitySlider->value(), 8.0f);
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(cont->activeSelf());
    EXPECT_FALSE(newGame->activeSelf());
    EXPECT_FALSE(store().hasKey("soundVolume"));
    engine::Application::setVersion("0.1.0");
}

// The stored player position is what marks a world as saved: with it, Play gives way to Continue
// and New Game.
TEST_F(SettingsTest, ASavedWorldOffersContinueAndNewGame) {
    store().setString("PlayerPos", "1|2|3");
    store().setFloat("odometr", 42.0f);
    build();
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(cont->activeSelf());
    EXPECT_TRUE(newGame->activeSelf());
    EXPECT_FLOAT_EQ(settings->odometr->rawValue, 42.0f);
}

TEST_F(SettingsTest, StoredValuesAreShownAndHold) {
    store().setFloat("soundVolume", 0.25f);
    store().setInt("qualityLevel", 0);
    store().setInt("muteToggle", 1);
    // The 100 toggle is on by default, so it has to be stored as off along with the 50 one being
    // on; with two on, no resolution would be chosen.
    store().setInt("resolution100Toggle", 0);
    store().setInt("resolution50Toggle", 1);
    store().setFloat("SensitivitySetting", 12.0f);
    build();
    EXPECT_FLOAT_EQ(settings->soundSlider->value(), 0.25f);
    EXPECT_TRUE(settings->lowQualityToggle->isOn());
    EXPECT_FALSE(settings->highQualityToggle->isOn());
    EXPECT_TRUE(settings->muteToggle->isOn());
    EXPECT_FALSE(settings->resolution100Toggle->isOn());
    EXPECT_TRUE(settings->resolution50Toggle->isOn());
    EXPECT_FLOAT_EQ(settings->sensitivitySlider->value(), 12.0f);
    // What the menu shows is what holds.
    EXPECT_EQ(engine::Application::qualityLevel(), 0);
    EXPECT_FLOAT_EQ(engine::AudioSystem::masterVolume(), 0.25f);
    EXPECT_TRUE(engine::AudioSystem::pause());
    EXPECT_EQ(engine::Application::renderWidth(), 1200);
    EXPECT_EQ(engine::Application::renderHeight(), 540);
    engine::Application::setQualityLevel(2);
    engine::AudioSystem::setMasterVolume(1.0f);
    engine::AudioSystem::setPause(false);
    engine::Application::setResolution(0, 0, false);
}

// At 75 percent the height is 1081 * 0.75 = 810.75, rounded to 811. At 50 percent it is 540.5,
// which goes to the even 540 where rounding halves up would give 541.
TEST_F(SettingsTest, ResolutionRoundsInSinglePrecisionWithHalvesToEven) {
    build();
    struct Case {
        int pct, w, h;
    } cases[] = {{75, 1800, 811}, {50, 1200, 540}, {100, 2400, 1081}};
    for (const Case& c : cases) {
        settings->SetResolution(c.pct);
        EXPECT_EQ(engine::Application::renderWidth(), c.w) << c.pct;
        EXPECT_EQ(engine::Application::renderHeight(), c.h) << c.pct;
    }
    engine::Application::setResolution(0, 0, false);
}

// The resolution is the 3D view's: a window stays a window and full screen stays full screen.
TEST_F(SettingsTest, ChoosingAResolutionKeepsTheWindowMode) {
    build();
    for (bool fullScreen : {false, true}) {
        // The third argument sets the window mode that the three choices below must leave as it
        // is.
        engine::Application::setResolution(0, 0, fullScreen);
        for (int pct : {75, 50, 100}) {
            settings->SetResolution(pct);
            EXPECT_EQ(engine::Application::fullScreen(), fullScreen) << pct;
        }
    }
    engine::Application::setResolution(0, 0, false);
}

TEST_F(SettingsTest, ChangingAControlAppliesAndStoresIt) {
    build();
    settings->soundSlider->setValue(0.4f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::masterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(store().getFloat("soundVolume"), 0.4f);
    // Choosing medium does not clear high here, so the test does it. It is done without a
    // notification so that the handler first runs when medium is the one quality toggle on.
    settings->highQualityToggle->setIsOnWithoutNotify(false);
    settings->mediumQualityToggle->setIsOn(true);
    EXPECT_EQ(engine::Application::qualityLevel(), 1);
    EXPECT_EQ(store().getInt("qualityLevel", -1), 1);
    settings->muteToggle->setIsOn(true);
    EXPECT_TRUE(engine::AudioSystem::pause());
    settings->muteToggle->setIsOn(false);
    EXPECT_FALSE(engine::AudioSystem::pause());
    // Two resolution toggles on: nothing changes but the toggles are stored.
    settings->resolution75Toggle->setIsOn(true);
    EXPECT_EQ(engine::Application::renderWidth(), engine::Application::screenWidth());
    EXPECT_EQ(store().getInt("resolution75Toggle"), 1);
    // With 100 off, 75 is the single resolution toggle left on, so it takes effect now: 2400 *
    // 0.75 = 1800.
    settings->resolution100Toggle->setIsOn(false);
    EXPECT_EQ(engine::Application::renderWidth(), 1800);
    settings->sensitivitySlider->setValue(15.0f);
    // Dropping the shared store makes the next read come from disk, so a value that was set but
    // not saved would be missed.
    engine::SettingsStore::resetShared();
    EXPECT_FLOAT_EQ(store().getFloat("SensitivitySetting"), 15.0f) << "saved at once";
    engine::Application::setResolution(0, 0, false);
    engine::Application::setQualityLevel(2);
    engine::AudioSystem::setMasterVolume(1.0f);
}

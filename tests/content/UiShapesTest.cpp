// Every screen of the game laid out at every screen shape, in English, in Russian (the longer
// texts) and in Chinese (another font), and again after live resizes: checked from the UI tree for overlaps, the safe
// area, finger-sized targets and text that fits.
#include "tests/content/UiShapesFixture.h"

#include "engine/input/Input.h"
#include "game/flow/GameSettings.h"
#include "game/persistence/StoreKeys.h"
#include "game/player/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

using ui_shapes::kShapes;
using ui_shapes::Shape;

struct Case {
    Shape shape;
    const char* language;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Shape& s : kShapes)
        for (const char* lang : {"en", "ru", "zh"}) out.push_back({s, lang});
    return out;
}

class UiShapes : public ::testing::TestWithParam<Case>, protected ui_shapes::UiShapesFixture {
protected:
    void TearDown() override { stop(); }
};

TEST_P(UiShapes, EveryScreenLaysOut) {
    platform::Localization::setLanguage(GetParam().language);
    start(GetParam().shape.width, GetParam().shape.height);
    menu(false);
    expectLaidOut("fresh menu", ui_shapes::kMenuFresh);
    menu(true);
    expectLaidOut("menu with a saved world", ui_shapes::kMenuSaved);

    walking();
    ASSERT_TRUE(e().find("SurvivalMeters")) << "the meters are on the HUD, so the check covers them";
    expectLaidOut("walking HUD, notification shown", ui_shapes::kWalking);
    adOffers(true);
    expectLaidOut("walking HUD with the ad offers", ui_shapes::kAdOffers);
    notificationAtTop();
    expectLaidOut("walking HUD with the ad offers, notification sliding in", ui_shapes::kAdOffers);
    notificationAtRest();
    adOffers(false);
    notificationAtTop();
    expectLaidOut("walking HUD, notification sliding in", ui_shapes::kWalking);
    notificationAtRest();
    controlsPanel(true);
    expectModal("walking HUD with the look settings", ui_shapes::kControlsPanel);
    adOffers(true);
    expectLaidOut("the look settings under the banner", ui_shapes::kControlsPanel);
    adOffers(false);
    controlsPanel(false);
    paused(true);
    expectModal("pause panel", ui_shapes::kPausePanel);
    pauseSettings(true);
    expectModal("pause settings", ui_shapes::kPauseSettings);
    pauseSettings(false);
    expectModal("pause panel after its settings", ui_shapes::kPausePanel);
    paused(false);
    driving(); // the found-car notice starts sliding in
    ASSERT_GT(UI_Manager::instance->AchivWindow->alpha(), 0.0f) << "no found-car notice";
    expectLaidOut("driving HUD, the found-car notice sliding in", ui_shapes::kDriving);
    e().stepFrames(40);
    expectLaidOut("driving HUD, the found-car notice shown", ui_shapes::kDriving);
    adOffers(true);
    expectLaidOut("driving HUD with the ad offers", ui_shapes::kAdOffers);
    ASSERT_TRUE(e().find("SurvivalMeters"));
    paused(true);
    pauseSettings(true);
    expectLaidOut("pause settings at the wheel, under the banner", ui_shapes::kPauseSettings);
    paused(false);
    adOffers(false); // the panel is checked alone: only its buttons take touches
    gameOver();
    testing_support::UiLayoutResult over = testing_support::checkUiLayout(e());
    EXPECT_EQ(over.pressable.size(), ui_shapes::kGameOver.size()) << "only the panel's buttons take touches";
    expectLaidOut("game over", ui_shapes::kGameOver);
}

TEST_P(UiShapes, TheLoadingScreenLaysOut) {
    platform::Localization::setLanguage(GetParam().language);
    start(GetParam().shape.width, GetParam().shape.height);
    e().step();
    ASSERT_EQ(e().scenes().activeBuildIndex(), 0);
    expectLaidOut("loading screen", {});
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiShapes, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& p) {
    return std::string(p.param.shape.name) + "_" + p.param.language;
});

// A finger lands anywhere in a control's touch area, not only on what it draws: the edge of a
// slider's row, the label of a check box.
TEST(UiTouchAreas, ControlsAnswerAnywhereInTheirTouchArea) {
    struct Game : ui_shapes::UiShapesFixture {
        ~Game() { stop(); }
        void tap(glm::vec2 p) {
            game->input.touchDown(0, p);
            e().step();
            game->input.touchUp(0, p);
            e().step();
        }
        engine::UiRect rectOf(const char* name) {
            return e().find(name)->getComponent<engine::RectTransform>()->screenRect();
        }
        void run() {
            start(2400, 1080);
            menu(false);
            // Three quarters along the volume row, near the top of its touch area, well off the track.
            engine::UiRect sound = rectOf("SoundSlider");
            tap({sound.min.x + 0.75f * sound.width(), sound.max.y - 8.0f});
            auto* settings = e().find("GameSettings")->getComponent<GameSettings>();
            EXPECT_NEAR(settings->soundSlider->value(), 0.75f, 0.01f);
            // The 50 % choice, on its label's far end.
            engine::UiRect half = rectOf("R50");
            tap({half.max.x - 10.0f, half.min.y + 10.0f});
            EXPECT_TRUE(settings->resolution50Toggle->isOn());
        }
    } game;
    game.run();
}

// Tilt steering's row of the menu's settings: there only on a device with an accelerometer,
// laid out with the rest at the phone, 16:9 and tablet shapes in the longest language, and a
// tap on its box turns it on in the store.
TEST(UiTiltSettings, ShowWithAnAccelerometerOnlyAndLayOut) {
    struct Game : ui_shapes::UiShapesFixture {
        ~Game() { stop(); }
        void run(const ui_shapes::Shape& shape, const char* language, bool sensor) {
            platform::Localization::setLanguage(language);
            start(shape.width, shape.height);
            game->input.setAccelerometerAvailable(sensor);
            menu(false);
            ui_shapes::Names names = ui_shapes::kMenuFresh;
            if (sensor) names.insert(names.end(), {"TiltToggle", "TiltSensitivitySlider"});
            expectLaidOut(std::string("fresh menu, accelerometer ") + (sensor ? "on" : "off"), names);
            EXPECT_EQ(e().find("TiltToggle") != nullptr, sensor);
            if (!sensor) return;
            const glm::vec2 box = e().find("TiltToggle")->getComponent<engine::RectTransform>()->screenRect().center();
            game->input.touchDown(0, box);
            e().step();
            game->input.touchUp(0, box);
            e().step();
            EXPECT_EQ(engine::SettingsStore::shared().getInt(StoreKeys::TiltSteeringToggle, 0), 1);
        }
    };
    for (const char* shape : {"Phone20by9", "Wide16by9", "Tablet4by3"})
        for (const char* language : {"en", "ru"})
            for (bool sensor : {true, false}) {
                SCOPED_TRACE(testing::Message() << shape << " " << language << (sensor ? " with" : " without") << " accelerometer");
                const ui_shapes::Shape* s = nullptr;
                for (const ui_shapes::Shape& k : kShapes)
                    if (std::string(k.name) == shape) s = &k;
                ASSERT_NE(s, nullptr);
                Game game;
                game.run(*s, language, sensor);
            }
}

class UiResize : public ::testing::Test, protected ui_shapes::UiShapesFixture {
protected:
    void TearDown() override { stop(); }
    void resizeThroughEveryShape(const std::string& screen, const ui_shapes::Names& mustHave) {
        for (const Shape& s : kShapes) {
            engine::Application::setScreenSize(s.width, s.height);
            e().step(); // the window reports its new size between frames
            expectLaidOut(screen + " after a resize", mustHave);
        }
    }
};

TEST_F(UiResize, MenuAndHudFollowALiveResize) {
    start(1920, 1080);
    menu(false);
    resizeThroughEveryShape("fresh menu", ui_shapes::kMenuFresh);
    engine::Application::setScreenSize(1920, 1080);
    walking();
    resizeThroughEveryShape("walking HUD", ui_shapes::kWalking);
    controlsPanel(true);
    resizeThroughEveryShape("look settings", ui_shapes::kControlsPanel);
    controlsPanel(false);
    paused(true);
    pauseSettings(true);
    resizeThroughEveryShape("pause settings", ui_shapes::kPauseSettings);
    paused(false);
    driving();
    resizeThroughEveryShape("driving HUD", ui_shapes::kDriving);
    gameOver();
    resizeThroughEveryShape("game over", ui_shapes::kGameOver);
}

TEST_F(UiResize, TheJoystickStaysInItsCornerAfterUseAndAResize) {
    start(1920, 1080);
    menu(false);
    walking();
    engine::GameObject* stick = e().find("Joystick");
    auto* rect = stick->getComponent<engine::RectTransform>();
    glm::vec2 centre = rect->screenRect().center();
    // Used once, so that it fades out and puts itself back.
    game->input.touchDown(0, centre);
    e().step();
    game->input.touchMove(0, centre + glm::vec2(0, 100));
    e().step();
    game->input.touchUp(0, centre + glm::vec2(0, 100));
    e().stepFrames(120);
    for (const Shape& s : kShapes) {
        engine::Application::setScreenSize(s.width, s.height);
        e().stepFrames(3);
        glm::vec2 expected = rect->parentRectTransform()->screenRect().min +
                             glm::vec2(200.0f) * e().find("WalkingControls")->transform().lossyScale().x;
        glm::vec2 now = rect->screenRect().center();
        EXPECT_NEAR(now.x, expected.x, 0.5f) << s.name;
        EXPECT_NEAR(now.y, expected.y, 0.5f) << s.name;
    }
    expectLaidOut("walking HUD after the joystick's use", ui_shapes::kWalking);
}

} // namespace

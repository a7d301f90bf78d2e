// The real game, headless, played with the keyboard and the mouse as a desktop player: Escape's
// pause panel and the time scale, the menu's Quit button, and the short notices (F12, the
// community link without a browser).
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/Notice.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/UI_Manager.h"
#include "game/player/StriderMovement.h"
#include "engine/ui/Selectable.h"
#include "platform/build_settings/BuildSettings.h"
#include "platform/localization/Localization.h"
#include "tests/support/GameRuntimeFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::KeyCode;
using engine::Time;

// Starts the game headless at 1920 x 1080 and drives it by putting key and mouse events into its
// input and stepping frames. A test first picks its scene with inGame() or inMenu(), then finds
// controls by name and clicks the centre of their screen rectangle, so a click goes through the
// real layout. Results are read from the game's instances and from process-wide state such as the
// time scale, the quit request and the stored settings. What TearDown() doesn't reset, a test puts
// back itself.
class DesktopPlay : public testing_support::GameRuntimeFixture {
protected:
    // The language is fixed before the game starts because tests compare whole English messages.
    void SetUp() override {
        engine::Application::clearQuitRequest();
        platform::Localization::setLanguage("en");
        startGame({1920, 1080});
    }
    // The time scale, the quit request and the URL opener are static and outlive the game, so they
    // are reset for the next test once the game is down.
    void TearDown() override {
        GameRuntimeFixture::TearDown();
        Time::setTimeScale(1.0f);
        engine::Application::clearQuitRequest();
        engine::Application::setUrlOpener(nullptr);
    }
    void inGame() {
        e().scenes().loadScene(content::kGameScene);
        e().stepFrames(5);
    }
    // Loads nothing itself: it waits up to 200 frames for the menu to become the active scene,
    // either from the start of the game or after a test has asked for it.
    void inMenu() {
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 200));
        e().stepFrames(2);
    }
    // Press and release fall in separate frames, so each is seen and two calls in a row are two
    // presses.
    void key(KeyCode k) {
        game->input.keyDown(k);
        e().step();
        game->input.keyUp(k);
        e().step();
    }
    // A shown object by its name, or by "Parent/Name" for one of the parent's children at any depth.
    engine::GameObject* named(const std::string& path) {
        std::size_t slash = path.find('/');
        // Only the first slash divides the path. The rest is taken as one name, so "A/B/C" looks
        // under A for an object called "B/C".
        if (slash == std::string::npos) return e().find(path);
        engine::GameObject* parent = e().find(path.substr(0, slash));
        return parent ? under(*parent, path.substr(slash + 1)) : nullptr;
    }
    // Searches depth first, a child and everything below it before the next sibling, and the first
    // match wins. The root itself is not compared. Whether an object is active isn't checked, so a
    // view that is still closed can be found too.
    static engine::GameObject* under(engine::GameObject& root, const std::string& name) {
        for (int i = 0; i < root.transform().childCount(); ++i) {
            engine::GameObject& c = root.transform().child(i)->gameObject();
            if (c.name() == name) return &c;
            if (engine::GameObject* found = under(c, name)) return found;
        }
        return nullptr;
    }
    // A missing object fails the test but doesn't end it: the point falls back to (0, 0) and the
    // remaining checks still run.
    glm::vec2 centreOf(const std::string& name) {
        engine::GameObject* o = named(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect().center() : glm::vec2(0.0f);
    }
    template <class T>
    T* control(const std::string& name) {
        engine::GameObject* o = named(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<T>() : nullptr;
    }
    // The pointer moves first so that the press lands on the target, and the button is held over
    // one frame so that press and release are seen apart.
    void click(glm::vec2 at) {
        game->input.mouseMove(at);
        game->input.mouseDown(0);
        e().step();
        game->input.mouseUp(0);
        e().step();
    }
    // False also when the scene has no pause menu.
    bool panelShown() { return PauseMenu::instance && PauseMenu::instance->panel->activeInHierarchy(); }
};

// Escape pauses whatever the time scale was, and closing puts that scale back: a game over
// (time scale 0) stays frozen.
TEST_F(DesktopPlay, ThePausePanelStopsTimeAndGivesBackTheScaleItFound) {
    inGame();
    for (float found : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(found);
        Time::setTimeScale(found);
        e().step();
        key(KeyCode::Escape);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        double t = Time::time();
        e().stepFrames(30);
        // Compared exactly: at a time scale of 0 each frame adds nothing at all, so even a tiny
        // step would show up here.
        EXPECT_EQ(Time::time(), t) << "game time goes on behind the panel";
        key(KeyCode::Escape);
        EXPECT_FALSE(panelShown());
        // Exact comparison is fine, as 1, 0 and 0.5 all have exact float values and the scale is
        // stored and put back without arithmetic.
        EXPECT_EQ(Time::timeScale(), found);
    }
    // The Resume button does the same.
    Time::setTimeScale(1.0f);
    key(KeyCode::Escape);
    click(centreOf("Resume"));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DesktopPlay, WhilePausedTheGameBehindTakesNoTouchAndSettingsComeBackToThePanel) {
    inGame();
    GameModeManager* gm = GameModeManager::instance;
    ASSERT_NE(gm, nullptr);
    key(KeyCode::Escape);
    // A press on the jump button behind the panel is held back.
    auto* movement = gm->player->getComponent<StriderMovement>();
    // The position is looked up while the panel is open, so the click goes to where the button
    // lies behind it.
    glm::vec2 jump = centreOf("JumpButton");
    click(jump);
    EXPECT_NE(movement->GetMoveCondition(), MoveConditions::Jump);

    // Escape, the close button and a tap beside the panel each go back to the pause panel.
    engine::GameObject* view = named("PauseCanvas/PauseSettingsView");
    ASSERT_NE(view, nullptr);
    const glm::vec2 beside{10.0f, 10.0f};
    for (const char* way : {"Escape", "Close", "beside"}) {
        SCOPED_TRACE(way);
        click(centreOf("PauseSettings"));
        EXPECT_TRUE(view->activeInHierarchy()) << "the settings show";
        // The settings replace the pause panel rather than lie on top of it, so panelShown() is
        // false although the game is still paused.
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
        click(centreOf("PauseSettingsPanel")); // the panel itself is no way out
        EXPECT_TRUE(view->activeInHierarchy());
        if (std::string(way) == "Escape") key(KeyCode::Escape);
        else click(std::string(way) == "Close" ? centreOf("PauseSettingsPanel/Close") : beside);
        e().step();
        EXPECT_FALSE(view->activeInHierarchy());
        EXPECT_TRUE(panelShown());
    }
    // Each Escape goes back one level. The settings are already closed, so this one closes the
    // pause panel and lets time run.
    key(KeyCode::Escape);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The pause panel's settings are the menu's and the look settings: each control does what the
// menu's or the look panel's does, and the look panel shows what was changed here.
TEST_F(DesktopPlay, ThePauseSettingsChangeTheStoredSettingsAndTheLook) {
    inGame();
    key(KeyCode::Escape);
    click(centreOf("PauseSettings"));
    auto* sound = control<engine::Slider>("PauseSettingsPanel/SoundSlider");
    ASSERT_NE(sound, nullptr);
    // Setting the value must do both things the player expects: change the volume at once and
    // store it for the next start.
    sound->setValue(0.3f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::SettingsStore::shared().getFloat("soundVolume"), 0.3f);
    click(centreOf("PauseSettingsPanel/Medium"));
    EXPECT_EQ(engine::Application::qualityLevel(), 1);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("qualityLevel"), 1);
    click(centreOf("PauseSettingsPanel/R50"));
    // Half of the 1920 pixel wide screen.
    EXPECT_EQ(engine::Application::renderWidth(), 960);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("resolution50Toggle"), 1);

    auto* movement = GameModeManager::instance->player->getComponent<StriderMovement>();
    control<engine::Slider>("PauseSettingsPanel/LookSensitivity")->setValue(14.0f);
    EXPECT_EQ(movement->sensivity, 14.0f);
    // The first Escape leads from the settings to the pause panel, the second back to the game,
    // where the look panel's button can be clicked.
    key(KeyCode::Escape);
    key(KeyCode::Escape);
    click(centreOf("ControlsButton"));
    ASSERT_TRUE(e().find("ControlsPanel")->activeInHierarchy());
    EXPECT_EQ(control<engine::Slider>("ControlsPanel/LookSensitivity")->value(), 14.0f);
    // Volume, quality and resolution are process-wide and TearDown() leaves them alone, so they
    // are put back here.
    engine::AudioSystem::setMasterVolume(1.0f);
    engine::Application::setQualityLevel(2);
    engine::Application::setResolution(0, 0, false);
}

// The look settings close at their button and at a tap beside them, not at a tap on them.
TEST_F(DesktopPlay, TheLookSettingsCloseAtTheirButtonAndATapBeside) {
    inGame();
    engine::GameObject* view = named("LookSettings/LookSettingsView");
    ASSERT_NE(view, nullptr);
    // "gear" is the button that opened the settings: a second click on it closes them again.
    for (const char* way : {"Close", "beside", "gear"}) {
        SCOPED_TRACE(way);
        click(centreOf("ControlsButton"));
        ASSERT_TRUE(view->activeInHierarchy());
        click(centreOf("ControlsPanel"));
        EXPECT_TRUE(view->activeInHierarchy());
        std::string w = way;
        click(w == "Close" ? centreOf("ControlsPanel/Close") : w == "gear" ? centreOf("ControlsButton") : glm::vec2(10.0f, 10.0f));
        EXPECT_FALSE(view->activeInHierarchy());
    }
}

TEST_F(DesktopPlay, BackToTheMenuFromThePauseRunsTimeAgain) {
    inGame();
    key(KeyCode::Escape);
    click(centreOf("PauseMenuButton"));
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 10));
    // Without this the menu would inherit the pause's time scale of 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DesktopPlay, QuitFromThePauseAndFromTheMenu) {
    inGame();
    key(KeyCode::Escape);
    click(centreOf("Quit"));
    EXPECT_TRUE(engine::Application::quitRequested());
    // Cleared so that the second check can only be met by the menu's own button.
    engine::Application::clearQuitRequest();

    e().scenes().loadScene(content::kMenuScene);
    inMenu();
    ASSERT_NE(e().find("QuitButton"), nullptr) << "a desktop build has a Quit button";
    click(centreOf("QuitButton"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(DesktopPlay, F12SaysScreenshotSavedAfterTheCapturedFrame) {
    inGame();
    ASSERT_NE(Notice::instance, nullptr);
    // What the notice looked like as each frame was drawn.
    std::vector<float> drawnAlpha;
    // Recording inside the overlay pass catches the alpha at the moment of drawing. Reading it
    // after the step could give a value that the captured picture never showed.
    game->renderer->addOverlayPass([&](engine::DrawList2D&, int, int) { drawnAlpha.push_back(Notice::instance->group->alpha()); });
    int written = game->renderer->capturesWritten();
    game->input.keyDown(KeyCode::F12);
    int captureFrame = -1;
    for (int i = 0; i < 6; ++i) {
        e().step();
        // The key is down for the first frame only, which makes it one press and one capture.
        if (i == 0) game->input.keyUp(KeyCode::F12);
        // The last entry belongs to the frame just drawn. If the count of captures first rises
        // after the third step, three values are recorded and the index is 2. The test for a
        // negative index keeps the first such frame and ignores later ones.
        if (captureFrame < 0 && game->renderer->capturesWritten() > written) captureFrame = static_cast<int>(drawnAlpha.size()) - 1;
    }
    // Must come before the index is used: -1 cast to an unsigned size would point far outside the
    // vector.
    ASSERT_GE(captureFrame, 0) << "no capture";
    EXPECT_EQ(drawnAlpha[static_cast<std::size_t>(captureFrame)], 0.0f) << "the notice is in the picture";
    EXPECT_EQ(drawnAlpha.back(), 1.0f) << "no notice after the capture";
    EXPECT_EQ(Notice::instance->text->text, "Screenshot saved");
    EXPECT_TRUE(std::filesystem::exists(engine::Application::dataPath() + "/Screenshots"));
    // Gone again after a while, in real time.
    e().stepFrames(60 * 3);
    EXPECT_FALSE(Notice::instance->showing());
}

TEST_F(DesktopPlay, TheCommunityButtonSaysSoWhenNoBrowserOpens) {
    platform::BuildSettings s = platform::BuildSettings::current();
    s.communityLink = "https://community.example.org/roadside";
    // Set before the menu is reached, so the menu comes up with a link to open.
    platform::BuildSettings::setCurrent(s);
    inMenu();
    struct Case {
        bool browser;
        bool notice;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser);
        // The unary plus turns each lambda into a plain function pointer, which gives both
        // branches the same type. The opener's result stands for whether a browser opened.
        engine::Application::setUrlOpener(c.browser ? +[](const std::string&) { return true; }
                                                    : +[](const std::string&) { return false; });
        // Gives a notice from before the click time to go, so that showing() answers for this
        // click alone.
        e().stepFrames(60 * 3);
        click(centreOf("Community"));
        EXPECT_EQ(Notice::instance->showing(), c.notice);
        if (c.notice) {
            EXPECT_EQ(Notice::instance->text->text, "No browser could be opened: https://community.example.org/roadside");
        }
    }
}

// The new controls at the three reference screens: on screen, clear of every other control,
// and at least 9 mm (143 px) each way on the 6.5-inch 2400 x 1080 phone.
TEST_F(DesktopPlay, QuitButtonAndPausePanelLayOutOnEveryScreen) {
    struct Screen {
        int w, h;
    } screens[] = {{2400, 1080}, {1920, 1080}, {2048, 1536}};
    auto rectOf = [&](engine::GameObject* o) { return o->getComponent<engine::RectTransform>()->screenRect(); };
    // Strict comparisons let neighbours touch: a control that ends at x = 100 and one that starts
    // at x = 100 don't overlap.
    auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // mine against every control shown (under `within` only, when given).
    auto check = [&](const std::vector<std::string>& mine, const Screen& s, engine::GameObject* within) {
        const engine::UiRect screen{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
        std::vector<engine::GameObject*> controls;
        for (engine::Selectable* c : e().findObjectsOfType<engine::Selectable>())
            if (c->gameObject().activeInHierarchy() && (!within || c->transform().isChildOf(&within->transform())))
                controls.push_back(&c->gameObject());
        for (const std::string& name : mine) {
            engine::GameObject* o = e().find(name);
            ASSERT_NE(o, nullptr) << name;
            engine::UiRect r = rectOf(o);
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.max.x && r.max.y <= screen.max.y) << name;
            // The diagonal of 2400 x 1080 is about 2632 px. Over 6.5 inches that is some 405 px
            // per inch, and 9 mm of it come to about 143 px. The other screens have no such
            // physical size to go by.
            if (s.w == 2400 && s.h == 1080) {
                EXPECT_GE(r.width(), 143.0f) << name;
                EXPECT_GE(r.height(), 143.0f) << name;
            }
            for (engine::GameObject* other : controls) {
                // A control shares its area with itself, its parents and its children by design,
                // so only unrelated ones are compared.
                bool related = other == o || o->transform().isChildOf(&other->transform()) ||
                               other->transform().isChildOf(&o->transform());
                if (!related) {
                    EXPECT_FALSE(overlap(r, rectOf(other))) << name << " overlaps " << other->name();
                }
            }
        }
    };
    inMenu();
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Application::setScreenSize(s.w, s.h);
        e().stepFrames(2);
        check({"QuitButton"}, s, nullptr);
    }
    inGame();
    key(KeyCode::Escape);
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Application::setScreenSize(s.w, s.h);
        e().stepFrames(2);
        // Only the panel's buttons take touches while it shows.
        check({"Resume", "PauseSettings", "PauseMenuButton", "Quit"}, s, e().find("PauseCanvas"));
        glm::vec2 centre = rectOf(e().find("PausePanel")).center();
        // The panel has to sit in the middle of every screen to within a pixel: at 2400 x 1080
        // that is (1200, 540).
        EXPECT_NEAR(centre.x, s.w * 0.5f, 1.0f);
        EXPECT_NEAR(centre.y, s.h * 0.5f, 1.0f);
    }
}

} // namespace

// A notice is never hidden under the F3 overlay and never lies over another panel, in the menu
// and in the game, at every screen shape.
TEST_F(DesktopPlay, NoticesKeepClearOfTheOverlayAndEveryPanel) {
    struct Screen {
        int w, h;
    } screens[] = {{2400, 1080}, {2340, 1080}, {1920, 1080}, {2048, 1536}, {1280, 720}};
    auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // F3 is pressed at the start and again at the end, so the overlay is off once more for the
    // next call. The screen size is put back for the same reason: the next scene starts from the
    // fixture's 1920 x 1080.
    auto check = [&](const char* where) {
        key(KeyCode::F3);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(where) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            engine::Application::setScreenSize(s.w, s.h);
            // Raised anew for every size, so no check depends on a notice left from an earlier
            // one.
            Notice::show(platform::Localization::term("NoBrowser") + ": https://community.example.org/roadside");
            e().stepFrames(2);
            engine::GameObject* bar = &Notice::instance->group->gameObject();
            const engine::UiRect notice = bar->getComponent<engine::RectTransform>()->screenRect();
            engine::GameObject* overlay = e().find("FrameTimePanel");
            ASSERT_NE(overlay, nullptr) << "F3 shows the overlay";
            const engine::UiRect f3 = overlay->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(overlap(notice, f3)) << "under F3";
            // The notification window belongs to the HUD, so it is checked only where a HUD
            // exists.
            if (UI_Manager* hud = UI_Manager::instance) {
                const engine::UiRect window = hud->AchivWindow->gameObject().getComponent<engine::RectTransform>()->screenRect();
                EXPECT_FALSE(overlap(window, f3)) << "the notification under F3";
            }
            for (engine::Image* image : e().findObjectsOfType<engine::Image>()) {
                engine::GameObject& o = image->gameObject();
                const std::string& name = o.name();
                // Panels are recognised by their name: an image counts if its object's name ends
                // in "Panel", so a new panel must be named that way to be covered. For
                // "PausePanel", 10 letters long, the last five are compared from position 5. The
                // length test has to come first, as for a shorter name the unsigned subtraction
                // would wrap and compare() would throw. The notice's own bar and the overlay,
                // already checked above, are left out.
                if (&o == bar || &o == overlay || name.size() < 5 || name.compare(name.size() - 5, 5, "Panel") != 0) continue;
                EXPECT_FALSE(overlap(notice, o.getComponent<engine::RectTransform>()->screenRect())) << "over " << name;
            }
        }
        key(KeyCode::F3);
        engine::Application::setScreenSize(1920, 1080);
    };
    inMenu();
    check("menu");
    inGame();
    check("game");
}

// Light text on a dark panel: at least 4.5:1 even over the brightest sky behind the panel.
TEST_F(DesktopPlay, NoticesAreLightTextOnADarkPanel) {
    // Relative luminance as in the web accessibility guidelines: each sRGB channel is made linear,
    // then weighted by how bright the eye sees it. The weights add up to 1, so white gives 1 and
    // black 0.
    auto luminance = [](glm::vec3 c) {
        auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    // The panel is blended over the background by its alpha before the two luminances are
    // compared. A black panel at alpha 0.8 over white gives a grey of 0.2 with a luminance of
    // about 0.033; white text on it reaches 1.05 / 0.083, about 12.6.
    auto contrast = [&](const engine::Text* text, const engine::Image* panel, glm::vec3 behind) {
        const glm::vec3 back = glm::mix(behind, glm::vec3(panel->color), panel->color.a);
        const float a = luminance(glm::vec3(text->color)), b = luminance(back);
        // The lighter of the two always goes on top, so the ratio is at least 1 and doesn't tell
        // light text on dark from dark text on light.
        return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
    };
    inMenu();
    const engine::Image* menuBar = Notice::instance->group->gameObject().getComponent<engine::Image>();
    EXPECT_GE(contrast(Notice::instance->text, menuBar, glm::vec3(1.0f)), 4.5f) << "the menu's notice";
    inGame();
    // The bar is looked up again after the change of scene instead of using the one found in the
    // menu.
    const engine::Image* gameBar = Notice::instance->group->gameObject().getComponent<engine::Image>();
    EXPECT_GE(contrast(Notice::instance->text, gameBar, glm::vec3(1.0f)), 4.5f) << "the game's notice";
    const engine::Image* window = UI_Manager::instance->AchivWindow->gameObject().getComponent<engine::Image>();
    EXPECT_GE(contrast(UI_Manager::instance->textAchivments, window, glm::vec3(1.0f)), 4.5f) << "the notification";
    // Needed besides the ratio, which dark text on a light panel could meet as well. A luminance
    // of 0.5 is a grey of about 0.74 per channel.
    EXPECT_GT(luminance(glm::vec3(UI_Manager::instance->textAchivments->color)), 0.5f) << "light text";
}

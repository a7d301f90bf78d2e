// The menu and the HUD through the real GL path at every screen shape: the layout check holds
// in the window, and the picture shows each control where the UI tree has it. With
// ROADSIDE_UI_SHOTS set to a folder the pictures are kept there (menu-2400x1080.png, ...).
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "game/flow/FirstCarHint.h"
#include "tests/content/UiShapesFixture.h"
#include "tests/engine/render/PngImage.h"

#include <cstdlib>
#include <filesystem>


namespace {

using render_test::PngImage;
using ui_shapes::Shape;

class UiShapesWindow : public ::testing::TestWithParam<Shape>, protected ui_shapes::UiShapesFixture {
protected:
    void SetUp() override {
        startInWindow(GetParam().width, GetParam().height);
    }
    void TearDown() override { stop(); }

    PngImage capture(const std::string& screen) {
        std::string file = screen + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
        std::string path = dir.file(file);
        engine::Application::captureScreenshot(path);
        e().step();
        PngImage img;
        EXPECT_TRUE(img.load(path)) << "no capture of the " << screen;
        EXPECT_EQ(img.width, GetParam().width);
        EXPECT_EQ(img.height, GetParam().height);
        if (const char* keep = std::getenv("ROADSIDE_UI_SHOTS"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
        return img;
    }
    // A point inside a named control, `from` of the way across its rectangle (clear of its label).
    glm::vec2 inside(const char* name, glm::vec2 from) {
        engine::GameObject* o = e().find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return glm::vec2(0.0f);
        engine::UiRect r = o->getComponent<engine::RectTransform>()->screenRect();
        return r.min + from * r.size();
    }
};

TEST_P(UiShapesWindow, MenuAndHudShowEachControlWhereTheTreeHasIt) {
    menu(false);
    expectLaidOut("fresh menu", ui_shapes::kMenuFresh);
    PngImage shot = capture("menu");
    // The Play button's orange, left of its caption.
    glm::ivec3 play = shot.at(inside("PlayButton", {0.08f, 0.5f}));
    EXPECT_NEAR(play.r, 219, 6);
    EXPECT_NEAR(play.g, 140, 6);
    EXPECT_NEAR(play.b, 56, 6);

    walking();
    // What a new player sees first: the banner, and the hint about the first car.
    showBanner(true);
    UI_Manager::instance->textAchivments->text = FirstCarHint::Lacks(*e().find("1_j_car"));
    expectLaidOut("walking HUD", ui_shapes::kWalking);
    shot = capture("hud");
    // The menu button's dark grey at the top right, the eat prompt's green above Jump.
    glm::ivec3 menuButton = shot.at(inside("BackToMenu", {0.15f, 0.5f}));
    EXPECT_LT(std::max({menuButton.r, menuButton.g, menuButton.b}), 90) << menuButton.r;
    glm::ivec3 eat = shot.at(inside("EatButton", {0.5f, 0.15f}));
    EXPECT_GT(eat.g, eat.r + 40);
    // The full meters: a red health bar and a blue water bar, each beside its icon.
    auto barPoint = [](engine::Slider* bar) {
        engine::UiRect r = bar->gameObject().getComponent<engine::RectTransform>()->screenRect();
        return r.min + glm::vec2(0.9f, 0.5f) * r.size();
    };
    glm::ivec3 health = shot.at(barPoint(EatManager::instance->healthSlider.get()));
    EXPECT_GT(health.r, health.g + 100) << health.g;
    glm::ivec3 water = shot.at(barPoint(EatManager::instance->dehydrationSlider.get()));
    EXPECT_GT(water.b, water.r + 100) << water.r;
    showBanner(false); // the modal panels are checked alone
    controlsPanel(true);
    expectModal("walking HUD with the look settings", ui_shapes::kControlsPanel);
    shot = capture("controls");
    // The panel's dark grey over the scene, beside its first slider.
    glm::ivec3 panel = shot.at(inside("ControlsPanel", {0.03f, 0.5f}));
    EXPECT_LT(std::max({panel.r, panel.g, panel.b}), 90) << panel.r;
    controlsPanel(false);
    paused(true);
    pauseSettings(true);
    expectModal("pause settings", ui_shapes::kPauseSettings);
    shot = capture("pausesettings");
    // The panel's dark grey over the dimmed scene, its volume fill in the accent colour.
    glm::ivec3 settingsPanel = shot.at(inside("PauseSettingsPanel", {0.01f, 0.5f}));
    EXPECT_LT(std::max({settingsPanel.r, settingsPanel.g, settingsPanel.b}), 90) << settingsPanel.r;
    paused(false);

    showBanner(true);
    driving();
    e().stepFrames(40); // the found-car notice slides in
    expectLaidOut("driving HUD", ui_shapes::kDriving);
    shot = capture("driving");
    glm::ivec3 go = shot.at(inside("Throttle", {0.5f, 0.2f}));
    EXPECT_GT(go.g, go.r + 40);
    glm::ivec3 stop = shot.at(inside("Brake", {0.5f, 0.2f}));
    EXPECT_GT(stop.r, stop.g + 60);

    gameOver();
    expectLaidOut("game over", ui_shapes::kGameOver);
    shot = capture("gameover");
    // The revive button's orange beside its caption; the scene behind dimmed.
    glm::ivec3 revive = shot.at(inside("ReviveButton", {0.06f, 0.5f}));
    EXPECT_NEAR(revive.r, 219, 6);
    EXPECT_NEAR(revive.g, 140, 6);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiShapesWindow, ::testing::ValuesIn(ui_shapes::kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

} // namespace

// The real game, headless: its icons found beside the program and shown where they belong, and
// the frame-time overlay that F3 toggles in every scene.
#include "content/icons/Icons.h"
#include "content/scenes/CarModels.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Textures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementUIElement.h"
#include "game/flow/FrameTimeOverlay.h"
#include "tests/support/GameRuntimeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace icons = content::icons;

namespace {

// Each test runs the real game with no window and acts on it through injected mouse and key input.
// The log capture is shared by a whole test, so an error logged at any step after SetUp counts in
// the totals checked at the end.
class IconsAndOverlayTest : public testing_support::GameRuntimeFixture {
protected:
    engine::LogCapture log;

    void SetUp() override {
        startGame({1280, 720});
        log.clear();   // the absent build settings file
    }
    // A failed ASSERT here leaves only this helper, and the calling test runs on in whatever scene
    // is active. The wait gives up after 200 frames.
    void toMenu() { ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 200)); }
    // Press and release fall in separate frames, so the game gets a step with the button down and
    // another with it up. The pointer goes to the control's current screen centre, so the click
    // still lands if the layout moves.
    void click(const std::string& name) {
        engine::GameObject* o = e().find(name);
        ASSERT_NE(o, nullptr) << name;
        game->input.mouseMove(o->getComponent<engine::RectTransform>()->screenRect().center());
        game->input.mouseDown(0);
        e().step();
        game->input.mouseUp(0);
        e().step();
    }
    void press(engine::KeyCode k) {
        game->input.keyDown(k);
        e().step();
        game->input.keyUp(k);
        e().step();
    }
    // The sprite of the image on the child "Icon" of a control.
    engine::SpriteRef iconOf(const std::string& control) {
        // A missing control or a missing "Icon" child gives null, so a comparison with a loaded
        // sprite fails instead of crashing.
        engine::GameObject* o = e().find(control);
        engine::Transform* icon = o ? o->transform().find("Icon") : nullptr;
        return icon ? icon->gameObject().getComponent<engine::Image>()->sprite : nullptr;
    }
    // The cast holds only while the game runs on the null device. Entries are texture ids, so
    // compare them with a sprite's texture, not with the sprite.
    const std::vector<int>& imagesDrawn() { return static_cast<engine::NullDevice&>(game->renderer->device()).imagesDrawn(); }
};

} // namespace

TEST_F(IconsAndOverlayTest, EveryIconShipsBesideTheProgram) {
    std::vector<std::string> names = {icons::kRun,     icons::kJump,    icons::kCrouch,      icons::kCrouchOn,
                                      icons::kGear,    icons::kMenu,    icons::kAimDot,      icons::kAimGrab,
                                      icons::kAimInteract, icons::kGrab, icons::kInteract,   icons::kEat};
    for (const content::CarModel& m : content::carModels()) names.push_back("car_" + m.name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::SpriteRef s = icons::get(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, name);
        // The shorter side decides: 128x64 passes, 128x63 does not.
        EXPECT_GE(std::min(s->size.x, s->size.y), 64.0f);
        EXPECT_NE(engine::Textures::find(s->texture), nullptr);
        EXPECT_EQ(icons::get(name), s) << "loaded once";
    }
    // This must come before the lookups of the missing name, which log an error on purpose.
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(icons::get("no_such_icon"), nullptr);
    EXPECT_EQ(icons::get("no_such_icon"), nullptr);
    EXPECT_EQ(log.errorCount(), 1) << "a missing icon is named once";
}

TEST_F(IconsAndOverlayTest, FoundCarRowsAndControlsShowTheirPictures) {
    toMenu();
    e().stepFrames(2);
    // Comparing whole vectors checks number and order as well as pictures: one extra visible row,
    // or two swapped, fails the test. Inactive rows are left out.
    std::vector<engine::SpriteRef> rows;
    for (AchievementUIElement* row : e().findObjectsOfType<AchievementUIElement>())
        if (row->gameObject().activeInHierarchy()) rows.push_back(row->iconAchievement->sprite);
    std::vector<engine::SpriteRef> cars;
    for (const content::CarModel& m : content::carModels()) cars.push_back(icons::car(m.name));
    EXPECT_EQ(rows, cars) << "each row shows its car, in list order";
    for (const engine::SpriteRef& car : cars)
        EXPECT_NE(std::find(imagesDrawn().begin(), imagesDrawn().end(), car->texture), imagesDrawn().end());

    click("PlayButton");
    ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == 2; }, 10));
    e().stepFrames(5);
    EXPECT_EQ(iconOf("JumpButton"), icons::get(icons::kJump));
    EXPECT_EQ(iconOf("ControlsButton"), icons::get(icons::kGear));
    EXPECT_EQ(iconOf("BackToMenu"), icons::get(icons::kMenu));
    EXPECT_EQ(e().find("RunField")->getComponent<engine::Image>()->sprite, icons::get(icons::kRun));
    EXPECT_FALSE(e().find("JumpButton")->getComponentInChildren<engine::Text>()) << "the icon replaces the caption";

    // The crouch button lights up while crouched, and goes back when standing.
    EXPECT_EQ(iconOf("CrouchButton"), icons::get(icons::kCrouch));
    click("CrouchButton");
    EXPECT_EQ(iconOf("CrouchButton"), icons::get(icons::kCrouchOn));
    int lit = icons::get(icons::kCrouchOn)->texture;
    EXPECT_NE(std::find(imagesDrawn().begin(), imagesDrawn().end(), lit), imagesDrawn().end());
    // At 1/60 s a frame this is one second crouched before the second click. The same wait follows
    // it, and the icon must be back by then.
    e().stepFrames(60);
    click("CrouchButton");
    e().stepFrames(60);
    EXPECT_EQ(iconOf("CrouchButton"), icons::get(icons::kCrouch));
    // The lit texture was drawn earlier in this test, so this also shows that the device's list
    // does not pile up over the run.
    EXPECT_EQ(std::find(imagesDrawn().begin(), imagesDrawn().end(), lit), imagesDrawn().end());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(IconsAndOverlayTest, F3ShowsFrameTimesInEveryScene) {
    e().stepFrames(2);
    auto* overlay = e().findObjectOfType<FrameTimeOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->shown()) << "off until asked for";
    press(engine::KeyCode::F3);
    ASSERT_TRUE(overlay->shown());
    EXPECT_FALSE(overlay->text->text.empty()) << "figures at once";
    e().stepFrames(40);
    // Headless frames are 1/60 s each; the null device counts the draw calls the GL one would make.
    int drawCalls = game->renderer->stats().drawCalls;
    // Without this, a count of 0 in both the stats and the text would pass the next check.
    EXPECT_GT(drawCalls, 0);
    // 1/60 s is 16.67 ms, shown as 16.7, and the worst equals it because the frames are equally
    // long. The draw calls come from the renderer's latest stats, so the scene must draw a steady
    // number for the text to match.
    EXPECT_EQ(overlay->text->text,
              "60 fps   16.7 ms (worst 16.7 ms)\n" + std::to_string(drawCalls) + " draw calls   3D view 1280x720");

    toMenu();
    e().stepFrames(2);
    // Comparing pointers proves the object outlived the scene change, where a new overlay with the
    // same state would fail.
    EXPECT_EQ(e().findObjectOfType<FrameTimeOverlay>(), overlay) << "the same overlay in the next scene";
    EXPECT_TRUE(overlay->shown());
    engine::Application::setResolution(640, 360, false);
    e().stepFrames(40);
    // Only the view size is matched here, as the draw calls depend on the scene.
    EXPECT_NE(overlay->text->text.find("3D view 640x360"), std::string::npos) << overlay->text->text;
    engine::Application::setResolution(0, 0, false);
    press(engine::KeyCode::F3);
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(log.errorCount(), 0);
}

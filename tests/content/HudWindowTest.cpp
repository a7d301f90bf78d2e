// The game scene on the real GL and UI path at half render resolution on a 20:9 window, the
// joystick held: the controls show their icons, found beside the test program as beside the
// game. With ROADSIDE_HUD_SHOT set, the frame is also written to that path.
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/PngImage.h"
#include "tests/support/GameRuntimeFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>


namespace {

using engine::Application;
using glm::vec2;
using render_test::PngImage;

constexpr int kW = 1200, kH = 540;

class HudWindow : public testing_support::GameRuntimeFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGameInWindow({kW, kH}));
        log.clear();   // the absent build settings file
        game->engine.scenes().loadScene(content::kGameScene);
        game->engine.stepFrames(30);
    }
    engine::UiRect rectOf(const std::string& name) {
        engine::GameObject* o = game->engine.find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::UiRect{};
    }
    // Pixels of r (shrunk by inset) for which test holds.
    static int count(const PngImage& img, engine::UiRect r, float inset, const std::function<bool(glm::ivec3)>& test) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y + inset); y < static_cast<int>(r.max.y - inset); ++y)
            for (int x = static_cast<int>(r.min.x + inset); x < static_cast<int>(r.max.x - inset); ++x)
                n += test(img.at(x, y));
        return n;
    }

    engine::LogCapture log;
};

} // namespace

TEST_F(HudWindow, ControlsShowTheirIconsAtHalfResolution) {
    Application::setResolution(kW / 2, kH / 2, false);
    engine::UiRect stick = rectOf("Joystick");
    game->input.touchDown(0, stick.center());
    game->engine.step();
    game->input.touchMove(0, stick.center() + vec2(0, stick.height() * 0.2f));
    game->engine.stepFrames(20);
    std::string path = dir.file("hud.png");
    Application::captureScreenshot(path);
    game->engine.step();
    PngImage img;
    ASSERT_TRUE(img.load(path));
    if (const char* shot = std::getenv("ROADSIDE_HUD_SHOT"))
        std::filesystem::copy_file(path, shot, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(img.width, kW);

    auto glyph = [](glm::ivec3 c) { return c.r > 235 && c.g > 230 && c.b > 215; };
    // The light glyphs on the jump, crouch, gear and menu buttons (translucent, nowhere near as
    // light themselves over the sand and sky).
    for (const char* control : {"JumpButton", "CrouchButton", "ControlsButton", "BackToMenu"}) {
        SCOPED_TRACE(control);
        engine::UiRect r = rectOf(control);
        float side = std::min(r.width(), r.height());   // the icon's square
        EXPECT_GT(count(img, r, 0.0f, glyph), static_cast<int>(side * side / 50.0f));
    }
    // While the finger is on the joystick the run field shows its picture: a darkened pane with
    // a light frame, the runner inside.
    engine::UiRect field = rectOf("RunField");
    float inset = field.height() * 0.12f;
    int inside = count(img, field, inset, [](glm::ivec3) { return true; });
    EXPECT_GT(count(img, field, inset, glyph), inside / 20) << "the runner";
    EXPECT_LT(count(img, field, inset, glyph), inside / 2);
    engine::UiRect frameBand{field.min + vec2(2.0f), {field.max.x - 2.0f, field.min.y + 5.0f}};
    EXPECT_GT(count(img, frameBand, 0.0f, glyph), frameBand.width() * 0.5f) << "the frame";

    // The finger over the field: the picture's outline lights up in the accent colour.
    const PngImage before = img;
    game->input.touchMove(0, field.center());
    game->engine.stepFrames(2);
    Application::captureScreenshot(path);
    game->engine.step();
    ASSERT_TRUE(img.load(path));
    if (const char* shot = std::getenv("ROADSIDE_HUD_SHOT"))
        std::filesystem::copy_file(path, std::string(shot) + ".field.png", std::filesystem::copy_options::overwrite_existing);
    // The accent's orange, told apart from the sand behind the field by its low blue; the upper
    // edge, as the knob under the finger covers part of the lower one.
    auto accent = [](glm::ivec3 c) { return c.r > 215 && c.g > 150 && c.g < 205 && c.b < 100; };
    engine::UiRect edge{{field.min.x + 10.0f, field.max.y - 1.0f}, {field.max.x - 10.0f, field.max.y + 1.0f}};
    EXPECT_GT(count(img, edge, 0.0f, accent), edge.width()) << "the outline along the field's upper edge";
    EXPECT_LT(count(before, edge, 0.0f, accent), edge.width() / 4.0f) << "and not before";
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(HudWindow, ThePadsFocusFrameShowsRoundTheFocusedButton) {
    engine::Gamepad& pad = game->gamepad;
    pad.connect(0);
    pad.buttonDown(0, engine::PadButton::Start);
    game->engine.step();
    pad.buttonUp(0, engine::PadButton::Start);
    game->engine.stepFrames(2);
    ASSERT_NE(game->padNavigation->focused(), nullptr);
    ASSERT_EQ(game->padNavigation->focused()->gameObject().name(), "Resume");
    const engine::UiRect frame = game->padNavigation->focusFrame();
    ASSERT_FALSE(frame.empty());
    std::string path = dir.file("focus.png");
    Application::captureScreenshot(path);
    game->engine.step();
    PngImage img;
    ASSERT_TRUE(img.load(path));
    if (const char* shot = std::getenv("ROADSIDE_HUD_SHOT"))
        std::filesystem::copy_file(path, std::string(shot) + ".focus.png", std::filesystem::copy_options::overwrite_existing);

    // The white ring's middle along each straight side, and the dark band between it and the
    // button.
    const float scale = static_cast<float>(kH) / 1080.0f;
    const float white = engine::PadNavigation::kFrameWidth * scale * 0.5f;
    const float dark = (engine::PadNavigation::kFrameWidth + engine::PadNavigation::kFrameGap * 0.5f) * scale;
    auto light = [](glm::ivec3 c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    auto shade = [](glm::ivec3 c) { return c.r < 90 && c.g < 90 && c.b < 90; };
    const float corner = frame.height() * 0.3f;
    const engine::UiRect top{{frame.min.x + corner, frame.max.y - white - 0.5f}, {frame.max.x - corner, frame.max.y - white + 0.5f}};
    const engine::UiRect left{{frame.min.x + white - 0.5f, frame.min.y + corner}, {frame.min.x + white + 0.5f, frame.max.y - corner}};
    const engine::UiRect topInside{{top.min.x, frame.max.y - dark - 0.5f}, {top.max.x, frame.max.y - dark + 0.5f}};
    EXPECT_GT(count(img, top, 0.0f, light), top.width() * 0.9f) << "the ring's top";
    EXPECT_GT(count(img, left, 0.0f, light), left.height() * 0.9f) << "the ring's left";
    EXPECT_GT(count(img, topInside, 0.0f, shade), topInside.width() * 0.9f) << "the dark band inside it";

    // A touch puts the pad aside: the ring goes.
    game->input.touchDown(0, {kW * 0.05f, kH * 0.5f});
    game->engine.stepFrames(2);
    Application::captureScreenshot(path);
    game->engine.step();
    ASSERT_TRUE(img.load(path));
    EXPECT_LT(count(img, top, 0.0f, light), top.width() * 0.2f) << "the ring after a touch";
    EXPECT_EQ(log.errorCount(), 0);
}

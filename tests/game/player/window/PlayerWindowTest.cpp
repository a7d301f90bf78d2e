// The player and its controls on the real GL and UI path (an X window under Xvfb, or SDL's
// offscreen driver without a display), touched the way a player touches the screen and checked
// through captured frames. With ROADSIDE_PLAYER_SHOT set, the frame with the joystick held is
// also written to that path.
#include "app/DemoScene.h"
#include "content/player/Climbables.h"
#include "content/player/PlayerTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/player/JoystickWithRunField.h"
#include "game/player/RunField.h"
#include "game/player/StriderMovement.h"
#include "platform/virtual_input/VirtualInput.h"
#include "tests/engine/render/PngImage.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// Mesa's GL driver leaks a little for every context; see the engine's window tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using engine::Application;
using glm::vec2;
using glm::vec3;
using render_test::PngImage;

constexpr int kW = 960, kH = 540;

class PlayerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::setDataPath(dir.path());
        engine::SettingsStore::resetShared();
        Application::setScreenSize(kW, kH);
        Application::setResolution(0, 0, false);
        engine::RenderSettings::current() = {};
        engine::WindowOptions options;
        options.width = kW;
        options.height = kH;
        auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, options);
        ASSERT_NE(device, nullptr) << "no GL window";
        renderer = std::make_unique<engine::Renderer>(e, std::move(device));
        renderer->addOverlayPass([this](engine::DrawList2D& list, int w, int h) { ui.draw(list, w, h); });

        Joystick::InputV = vec2(0.0f);
        RunField::setIsLockRun(false);
        engine::GameObject* sun = e.createObject("Sun");
        sun->transform().setEulerAngles(vec3(50, 150, 0));
        sun->addComponent<engine::Light>();
        engine::GameObject* ground = e.createObject("Ground");
        ground->addComponent<engine::MeshRenderer>(engine::Mesh::plane({400, 400}),
                                                   engine::Material{glm::vec4(0.86f, 0.70f, 0.47f, 1)});
        auto* box = ground->addComponent<engine::BoxCollider>();
        box->setCenter(vec3(0, -0.5f, 0));
        box->setSize(vec3(400, 1, 400));
        app::buildPropField(e, 40);
        content::buildWaterTower(e, vec3(-3, 0, 14), 90.0f);
        content::buildLowBillboard(e, vec3(4, 0, 9), 0.0f);
        rig = content::buildPlayer(e, vec3(0.0f), 0.0f);
        e.stepFrames(10);
    }
    void TearDown() override {
        renderer.reset();
        Application::setResolution(0, 0, false);
        Application::setScreenSize(1280, 720);
        engine::RenderSettings::current() = {};
        engine::SettingsStore::resetShared();
        Joystick::InputV = vec2(0.0f);
        RunField::setIsLockRun(false);
        engine::Log::setStderrEnabled(true);
    }

    PngImage capture(const std::string& name) {
        std::string path = dir.file(name);
        Application::captureScreenshot(path);
        e.step();
        PngImage img;
        EXPECT_TRUE(img.load(path)) << "no capture at " << path;
        return img;
    }
    // Pixels of the square of half-size r around p that are nearly white.
    static int whiteAround(const PngImage& img, vec2 p, int r) {
        int n = 0;
        for (int y = static_cast<int>(p.y) - r; y < static_cast<int>(p.y) + r; ++y)
            for (int x = static_cast<int>(p.x) - r; x < static_cast<int>(p.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                glm::ivec3 c = img.at(x, y);
                n += c.r > 235 && c.g > 235 && c.b > 235;
            }
        return n;
    }
    vec2 centreOf(engine::Component* c) {
        return c->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    }

    testing_support::TempDir dir;
    engine::Engine e;
    engine::Input input{e};
    engine::EventSystem events{e};
    platform::VirtualInput virtualInput{e};
    engine::PhysicsWorld physics{e};
    engine::UiSystem ui{e};
    std::unique_ptr<engine::Renderer> renderer;
    content::PlayerRig rig;
};

TEST_F(PlayerWindow, JoystickShowsWhenTouchedTheLookAreaTurnsAndTheRunLockRuns) {
    vec2 stick = centreOf(rig.controls.joystick);
    vec2 field = centreOf(rig.controls.runField);
    float knobTravel = rig.controls.joystick->background->screenRect().width() * 0.5f;

    PngImage idle = capture("idle.png");
    EXPECT_LT(whiteAround(idle, stick, 40), 20) << "the joystick shows before it is touched";

    // The finger goes down on the joystick and pushes it forward: base and knob show under it.
    input.touchDown(0, stick);
    e.step();
    input.touchMove(0, stick + vec2(0, knobTravel * 0.7f));
    e.stepFrames(20);
    PngImage held = capture("held.png");
    EXPECT_GT(whiteAround(held, stick + vec2(0, knobTravel * 0.7f), 25), 400) << "no knob under the finger";
    if (const char* shot = std::getenv("ROADSIDE_PLAYER_SHOT")) std::filesystem::copy_file(
        dir.file("held.png"), shot, std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(rig.body->transform().position().z, 0.5f);

    // Into the run field and let go: the joystick fades, the player keeps running.
    input.touchMove(0, field);
    e.step();
    input.touchUp(0, field);
    e.stepFrames(240);
    PngImage running = capture("running.png");
    EXPECT_LT(whiteAround(running, stick, 40), 20) << "the joystick did not fade";
    EXPECT_TRUE(RunField::isLockRun());
    EXPECT_EQ(rig.movement->moveCondition, MoveConditions::Run);
    // The run field's image has faded back in while the lock holds.
    EXPECT_GT(whiteAround(running, field, 30), 1000);

    // A drag across the look area turns the view.
    float yaw = rig.body->transform().eulerAngles().y;
    input.touchDown(1, vec2(kW * 0.4f, kH * 0.6f));
    e.step();
    for (int i = 1; i <= 10; ++i) {
        input.touchMove(1, vec2(kW * 0.4f + kW * 0.02f * static_cast<float>(i), kH * 0.6f));
        e.step();
    }
    input.touchUp(1, vec2(kW * 0.6f, kH * 0.6f));
    e.stepFrames(30);
    EXPECT_NEAR(rig.body->transform().eulerAngles().y - yaw, 36.0f, 1.0f);
    EXPECT_EQ(rig.movement->moveCondition, MoveConditions::Run);
}

} // namespace

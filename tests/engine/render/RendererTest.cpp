#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel3D.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

using engine::Application;
using engine::Mesh;
using engine::MeshRenderer;

namespace {

// A camera at the origin looking along +z, a light, and a renderer on the null device.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        Application::setScreenSize(640, 360);
        Application::setResolution(0, 0, false);
        Application::setQualityLevel(0);
        engine::GameObject* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<engine::Camera>();
        engine::GameObject* sun = engine.createObject("Sun");
        sun->transform().setEulerAngles({50, 0, 0});
        light = sun->addComponent<engine::Light>();
    }
    void TearDown() override {
        Application::setResolution(0, 0, false);
        Application::setQualityLevel(2);
        Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }
    MeshRenderer* prop(std::shared_ptr<const Mesh> mesh, glm::vec3 pos, glm::vec4 color = glm::vec4(1)) {
        engine::GameObject* o = engine.createObject("prop");
        o->transform().setPosition(pos);
        return o->addComponent<MeshRenderer>(std::move(mesh), engine::Material{color});
    }
    // 10 boxes of one colour, 5 of another, 3 spheres: three batches of 18 instances.
    void threeKinds() {
        auto box = Mesh::box();
        auto sphere = Mesh::sphere();
        for (int i = 0; i < 10; ++i) prop(box, {static_cast<float>(i) - 5.0f, 0, 10});
        for (int i = 0; i < 5; ++i) prop(box, {static_cast<float>(i) - 2.0f, 2, 10}, {1, 0, 0, 1});
        for (int i = 0; i < 3; ++i) prop(sphere, {static_cast<float>(i), -2, 10});
    }

    engine::Engine engine;
    engine::Renderer renderer{engine, std::make_unique<engine::NullDevice>()};
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

} // namespace

TEST_F(RendererTest, InstancingDrawsOneCallPerMeshAndMaterial) {
    threeKinds();
    struct Case {
        bool instancing;
        int quality;
        int drawCalls;
    };
    // Quality 0 has no shadow pass; quality 1 draws the casters into the shadow map first.
    const Case cases[] = {{true, 0, 3}, {false, 0, 18}, {true, 1, 6}, {false, 1, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "instancing " << c.instancing << " quality " << c.quality);
        renderer.setInstancing(c.instancing);
        Application::setQualityLevel(c.quality);
        engine.step();
        EXPECT_EQ(renderer.stats().batches, 3);
        EXPECT_EQ(renderer.stats().instances, 18);
        EXPECT_EQ(renderer.stats().drawCalls, c.drawCalls);
    }
}

TEST_F(RendererTest, DrawDistanceFollowsTheQualityLevel) {
    prop(Mesh::box(), {0, 0, 200});
    const int visible[] = {0, 1, 1};   // low quality draws 150 m, medium 300 m, high 600 m
    for (int q = 0; q < 3; ++q) {
        Application::setQualityLevel(q);
        engine.step();
        EXPECT_EQ(renderer.stats().instances, visible[q]) << "quality " << q;
    }
    camera->farClipPlane = 100.0f;   // the camera's own far plane still limits it
    engine.step();
    EXPECT_EQ(renderer.stats().instances, 0);
}

TEST_F(RendererTest, OnlyWhatTheCameraSeesIsDrawn) {
    auto box = Mesh::box();
    prop(box, {0, 0, 10});
    prop(box, {0, 0, -10});   // behind
    prop(box, {40, 0, 10});   // far off to the right
    prop(nullptr, {0, 0, 5});
    MeshRenderer* off = prop(box, {0, 1, 10});
    off->setEnabled(false);
    engine.step();
    EXPECT_EQ(renderer.stats().instances, 1);
    EXPECT_EQ(renderer.stats().culled, 2);
    // A second camera draws the scene again; none draws nothing.
    engine.createObject("rear")->addComponent<engine::Camera>()->transform().setEulerAngles({0, 180, 0});
    engine.step();
    EXPECT_EQ(renderer.stats().instances, 2);
    for (engine::Camera* c : engine::Camera::allCameras()) c->setEnabled(false);
    engine.step();
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(RendererTest, OverlayPassesRunInOrderWithTheScreenSize) {
    Application::setResolution(320, 180, false);
    std::vector<std::string> calls;
    renderer.addOverlayPass([&](engine::DrawList2D& list, int w, int h) {
        calls.push_back("first " + std::to_string(w) + "x" + std::to_string(h));
        list.rect({0, 0}, {10, 10}, glm::vec4(1));
    });
    int second = renderer.addOverlayPass([&](engine::DrawList2D& list, int, int) {
        EXPECT_EQ(list.quads().size(), 1u);   // sees the first pass's quads
        calls.push_back("second");
    });
    engine.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 640x360", "second"}));
    EXPECT_EQ(renderer.stats().drawCalls, 1);   // all overlay quads in one call
    renderer.removeOverlayPass(second);
    calls.clear();
    engine.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 640x360"}));
}

TEST_F(RendererTest, LabelsAreDrawnOverTheScene) {
    engine::GameObject* o = engine.createObject("label");
    o->transform().setPosition({0, 0, 5});
    auto* label = o->addComponent<engine::TextLabel3D>();
    engine.step();
    EXPECT_EQ(renderer.stats().drawCalls, 0);   // no text, nothing to draw
    label->text = "19.9/20L";
    engine.step();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(RendererTest, CaptureWritesTheFrameAtTheRenderSize) {
    testing_support::TempDir dir;
    Application::setResolution(320, 180, false);
    std::string path = dir.file("shot.png");
    Application::captureScreenshot(path);
    engine.step();
    EXPECT_EQ(renderer.capturesWritten(), 1);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    stbi_image_free(px);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // The request is used up: the next frame writes nothing.
    engine.step();
    EXPECT_EQ(renderer.capturesWritten(), 1);
}

TEST_F(RendererTest, CaptureIntoAMissingFolderLogsAnError) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    std::string path = dir.file("no-such-folder/shot.png");
    Application::captureScreenshot(path);
    engine.step();
    EXPECT_EQ(renderer.capturesWritten(), 0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Cannot write the screen capture " + path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/Textures.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

using engine::Application;
using engine::Mesh;
using engine::MeshRenderer;

namespace {

// A camera at the origin looking along +z, a light, and a renderer on the null device.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors on purpose; this keeps them off the console until TearDown
        // turns it on again.
        engine::Log::setStderrEnabled(false);
        Application::setScreenSize(640, 360);
        Application::setResolution(0, 0, false);
        // The lowest level has no shadow pass, so a test that leaves it alone can count the draw
        // calls of the views and the overlay directly.
        Application::setQualityLevel(0);
        engine::GameObject* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<engine::Camera>();
        engine::GameObject* sun = engine.createObject("Sun");
        sun->transform().setEulerAngles({50, 0, 0});
        light = sun->addComponent<engine::Light>();
    }
    // This also runs after a failed ASSERT has ended a test early, so the settings do not leak
    // into the next one.
    void TearDown() override {
        Application::setResolution(0, 0, false);
        Application::setQualityLevel(2);
        Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }
    // The mesh may be null, which gives a renderer with nothing to draw. The objects stay in the
    // engine, so props add up over a test unless they are destroyed.
    MeshRenderer* prop(std::shared_ptr<const Mesh> mesh, glm::vec3 pos, glm::vec4 color = glm::vec4(1)) {
        engine::GameObject* o = engine.createObject("prop");
        o->transform().setPosition(pos);
        return o->addComponent<MeshRenderer>(std::move(mesh), engine::Material{color});
    }
    // 10 boxes of one colour, 5 of another, 3 spheres: two meshes, 18 instances.
    void threeKinds() {
        // Both groups of boxes share this one mesh object, so only their colour keeps them in
        // separate batches.
        auto box = Mesh::box();
        auto sphere = Mesh::sphere();
        for (int i = 0; i < 10; ++i) prop(box, {static_cast<float>(i) - 5.0f, 0, 10});
        for (int i = 0; i < 5; ++i) prop(box, {static_cast<float>(i) - 2.0f, 2, 10}, {1, 0, 0, 1});
        for (int i = 0; i < 3; ++i) prop(sphere, {static_cast<float>(i), -2, 10});
    }

    engine::Engine engine;
    // The renderer is built from the engine, so it has to be declared after it: members are built
    // in this order and destroyed in reverse, which ends the renderer first.
    engine::Renderer renderer{engine, std::make_unique<engine::NullDevice>()};
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

} // namespace

TEST_F(RendererTest, InstancingDrawsOneCallPerMesh) {
    threeKinds();
    struct Case {
        bool instancing;
        int quality;
        int drawCalls;
    };
    // Quality 0 has no shadow pass; quality 1 draws the casters into the shadow map first (none
    // has stood still long enough to go into the kept map yet).
    const Case cases[] = {{true, 0, 2}, {false, 0, 18}, {true, 1, 4}, {false, 1, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "instancing " << c.instancing << " quality " << c.quality);
        renderer.setInstancing(c.instancing);
        Application::setQualityLevel(c.quality);
        engine.step();
        EXPECT_EQ(renderer.stats().batches, 2);
        EXPECT_EQ(renderer.stats().instances, 18);
        EXPECT_EQ(renderer.stats().drawCalls, c.drawCalls);
    }
}

// The opaque pass goes nearest first, batch by batch and within each batch, so the depth test
// turns away what lies behind; each instance keeps its own colour in a batch of its mesh.
TEST_F(RendererTest, OpaqueBatchesAndTheirInstancesGoNearestFirst) {
    auto box = Mesh::box();
    auto sphere = Mesh::sphere();
    auto cone = Mesh::box({0.5f, 2.0f, 0.5f});
    struct Prop {
        std::shared_ptr<const Mesh> mesh;
        float z;
        float red;
    };
    const Prop props[] = {{box, 40, 0.1f}, {sphere, 12, 0.2f}, {box, 9, 0.3f}, {cone, 30, 0.4f},
                          {sphere, 5, 0.5f}, {box, 25, 0.6f}, {cone, 60, 0.7f}, {sphere, 50, 0.8f}};
    for (const Prop& p : props) prop(p.mesh, {0, 0, p.z}, {p.red, 1, 1, 1});
    engine.step();
    auto* device = dynamic_cast<engine::NullDevice*>(&renderer.device());
    ASSERT_NE(device, nullptr);
    const auto& batches = device->batchesDrawn();
    const auto& instances = device->instancesDrawn();
    // Nearest of each: the sphere at 5, the box at 9, the cone at 30.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].mesh, sphere.get());
    EXPECT_EQ(batches[1].mesh, box.get());
    EXPECT_EQ(batches[2].mesh, cone.get());
    ASSERT_EQ(instances.size(), 8u);
    const float order[] = {5, 12, 50, 9, 25, 40, 30, 60};
    for (std::size_t i = 0; i < instances.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "instance " << i);
        const float z = instances[i].model[3].z;
        EXPECT_EQ(z, order[i]);
        for (const Prop& p : props) {
            if (p.z == z) {
                EXPECT_EQ(instances[i].color.r, p.red);
            }
        }
    }
}

// The still casters go into a kept shadow map once; each frame draws only the moving ones over a
// copy of it. The kept map is drawn again when the shadow focus leaves its margin, when a still
// caster in its reach moves, leaves or joins, or when the light or the map changes; and only then.
TEST_F(RendererTest, StillCastersAreKeptInAShadowMapDrawnAgainOnlyWhenItMust) {
    Application::setQualityLevel(1);   // a 1024 map of 80 m: a margin of 10 m
    auto box = Mesh::box();
    std::vector<MeshRenderer*> still;
    for (int i = 0; i < 6; ++i) still.push_back(prop(box, {static_cast<float>(i * 2 - 5), 0, 15}));
    MeshRenderer* far = prop(box, {0, 0, 400});
    MeshRenderer* mover = prop(Mesh::sphere(), {2, 0, 12});
    float t = 0.0f;
    auto frame = [&] {
        t += 0.1f;
        mover->transform().setPosition({2.0f + std::sin(t), 0, 12});
        engine.step();
        return renderer.stats();
    };
    // Until they have stood still for half a second every caster is drawn each frame (over a
    // kept map that holds nothing yet).
    for (std::uint64_t i = 0; i < engine::RenderGrid::kStillSettles; ++i) {
        engine::FrameStats s = frame();
        ASSERT_EQ(s.shadowCacheDrawn, i == 0) << "frame " << i;
        ASSERT_EQ(s.shadowDrawCalls, 2) << "frame " << i;
    }
    engine::FrameStats first = frame();
    EXPECT_TRUE(first.shadowCacheDrawn);
    EXPECT_EQ(first.shadowDrawCalls, 2);   // the still boxes into the kept map, the sphere over it
    for (int i = 0; i < 5; ++i) {
        engine::FrameStats s = frame();
        EXPECT_FALSE(s.shadowCacheDrawn);
        EXPECT_EQ(s.shadowDrawCalls, 1);
    }

    engine::Transform& cam = camera->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawnAgain;
    };
    const std::vector<Case> cases = {
        {"the camera turns a little", [&] { cam.setEulerAngles({0, 2, 0}); }, false},
        {"the camera walks 4 m", [&] { cam.setPosition(cam.position() + glm::vec3(4, 0, 0)); }, false},
        {"the camera jumps 300 m and back", [&] {
             cam.setPosition(cam.position() + glm::vec3(300, 0, 0));
             frame();
             cam.setPosition(cam.position() - glm::vec3(300, 0, 0));
         }, true},
        {"the camera moves 30 m on", [&] { cam.setPosition(cam.position() + glm::vec3(30, 0, 0)); }, true},
        {"a still box is moved", [&] { still[0]->transform().setPosition({-5, 1, 15}); }, true},
        {"a still box is switched off", [&] { still[1]->setEnabled(false); }, true},
        {"a box far out of reach moves", [&] { far->transform().setPosition({10, 0, 400}); }, false},
        {"a new box is placed", [&] { prop(box, {3, 0, 18}); }, false},
        {"the sun turns", [&] { light->transform().setEulerAngles({55, 10, 0}); }, true},
        {"the quality level changes", [&] { Application::setQualityLevel(2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(frame().shadowCacheDrawn, c.drawnAgain);
        // Whatever changed stands still again, and the kept map stays.
        for (std::uint64_t i = 0; i <= engine::RenderGrid::kStillSettles; ++i) frame();
        EXPECT_FALSE(frame().shadowCacheDrawn);
        EXPECT_EQ(renderer.stats().shadowDrawCalls, 1);
    }
    // Without the kept map every caster is drawn in every frame.
    renderer.setShadowCaching(false);
    for (int i = 0; i < 3; ++i) {
        engine::FrameStats s = frame();
        EXPECT_FALSE(s.shadowCacheDrawn);
        EXPECT_EQ(s.shadowDrawCalls, 2);
    }
}

// Low draws 150 m, Medium 300 m, High 450 m: a prop just inside and one just outside each
// distance tell each level from its neighbours and from any other distance.
TEST_F(RendererTest, DrawDistanceFollowsTheQualityLevel) {
    for (float z : {145.0f, 155.0f, 295.0f, 305.0f, 445.0f, 455.0f}) prop(Mesh::box(), {0, 0, z});
    const int visible[] = {1, 3, 5};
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
    // Only the box behind and the one far to the right count as culled. The prop without a mesh
    // and the disabled one appear in neither number. The one to the right is 40 across and 10
    // ahead, about 76 degrees off the axis.
    EXPECT_EQ(renderer.stats().culled, 2);
    // A second camera draws the scene again; none draws nothing.
    engine.createObject("rear")->addComponent<engine::Camera>()->transform().setEulerAngles({0, 180, 0});
    engine.step();
    // The turned camera sees the box at z = -10 and the first camera still sees the one at z = 10;
    // the stats add up over both views.
    EXPECT_EQ(renderer.stats().instances, 2);
    for (engine::Camera* c : engine::Camera::allCameras()) c->setEnabled(false);
    engine.step();
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

// Bounds are kept between frames: every way a drawn renderer can leave the view (or come back)
// must still be seen in the next frame.
TEST_F(RendererTest, KeptBoundsFollowMovesOfTheObjectItsParentsAndTheMesh) {
    struct Case {
        const char* what;
        // Gets the parent at the origin and the renderer 10 ahead of the camera, already drawn
        // once; instances is what the following frame must show.
        std::function<void(engine::GameObject& parent, MeshRenderer& r)> change;
        int instances;
    };
    const std::vector<Case> cases = {
        {"nothing", [](engine::GameObject&, MeshRenderer&) {}, 1},
        {"moved behind", [](engine::GameObject&, MeshRenderer& r) { r.transform().setLocalPosition({0, 0, -20}); }, 0},
        {"parent moved aside", [](engine::GameObject& p, MeshRenderer&) { p.transform().setPosition({60, 0, 0}); }, 0},
        {"parent turned away", [](engine::GameObject& p, MeshRenderer&) { p.transform().setEulerAngles({0, 180, 0}); }, 0},
        {"reparented under a far object", [this](engine::GameObject&, MeshRenderer& r) {
             engine::GameObject* far = engine.createObject("far");
             far->transform().setPosition({0, 0, 1000});
             // Passing false keeps the local position, so the box ends up at z = 1010, beyond the
             // 150 that the lowest level draws.
             r.gameObject().setParent(far, false);
         }, 0},
        {"scaled up around a point behind", [](engine::GameObject&, MeshRenderer& r) {
             // The centre is behind the camera, but a unit box scaled by 100 reaches from z = -80
             // to 20. Testing the centre alone, or keeping the old radius, would lose it.
             r.transform().setLocalPosition({0, 0, -30});
             r.transform().setLocalScale(glm::vec3(100.0f));
         }, 1},
        {"given a longer mesh reaching into view", [](engine::GameObject&, MeshRenderer& r) {
             // Half of 80 is 40, so from z = -10 the new mesh reaches to 30. Here the bounds must
             // change because of the mesh, with the scale untouched.
             r.transform().setLocalPosition({0, 0, -10});
             r.setMesh(Mesh::box({1, 1, 80}));
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* parent = engine.createObject("parent");
        MeshRenderer* r = prop(Mesh::box(), {0, 0, 0});
        r->gameObject().setParent(parent, false);
        r->transform().setLocalPosition({0, 0, 10});
        // This frame makes the renderer compute its bounds before the change. Without it nothing
        // old would be there to go stale, and the case would prove nothing.
        engine.step();
        ASSERT_EQ(renderer.stats().instances, 1);
        c.change(*parent, *r);
        engine.step();
        EXPECT_EQ(renderer.stats().instances, c.instances);
        engine.destroy(parent);
        // Destroying the parent is not enough, since one case moves the renderer under another
        // object, where it would be drawn in the cases after it.
        engine.destroy(&r->gameObject());
        engine.step();
    }
}

TEST_F(RendererTest, OverlayPassesRunInOrderWithTheScreenSize) {
    // The render size differs from the screen's 640 by 360, so the size passed to the overlay
    // shows which of the two it gets.
    Application::setResolution(320, 180, false);
    std::vector<std::string> calls;
    renderer.addOverlayPass([&](engine::DrawList2D& list, int w, int h) {
        calls.push_back("first " + std::to_string(w) + "x" + std::to_string(h));
        // Both passes fill the same list, and the second one counts this quad.
        list.rect({0, 0}, {10, 10}, glm::vec4(1));
    });
    // The returned number is the handle that removes the pass again.
    int second = renderer.addOverlayPass([&](engine::DrawList2D& list, int, int) {
        EXPECT_EQ(list.quads().size(), 1u);   // sees the first pass's quads
        calls.push_back("second");
    });
    engine.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 640x360", "second"}));
    EXPECT_EQ(renderer.stats().drawCalls, 1);   // all overlay quads in one call
    renderer.removeOverlayPass(second);
    // Otherwise the entries of the first frame would still be in the list and hide whether the
    // second pass ran.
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
    // The text is a plain field, read when the frame is drawn. Its eight characters go out in a
    // single call.
    label->text = "19.9/20L";
    engine.step();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(RendererTest, TheViewsUseTheRenderSizeTheOverlayAndTheCaptureTheScreen) {
    testing_support::TempDir dir;
    Application::setResolution(320, 180, false);
    std::vector<glm::ivec2> passSizes;
    renderer.addOverlayPass([&](engine::DrawList2D&, int w, int h) { passSizes.emplace_back(w, h); });
    std::string path = dir.file("shot.png");
    // This only leaves a request; the file is written while the next step draws its frame.
    Application::captureScreenshot(path);
    engine.step();
    EXPECT_EQ(renderer.stats().renderSize, glm::ivec2(320, 180));
    EXPECT_EQ(renderer.stats().screenSize, glm::ivec2(640, 360));
    // One entry means the pass ran once for the frame, and did not run again for the capture.
    EXPECT_EQ(passSizes, (std::vector<glm::ivec2>{{640, 360}}));
    EXPECT_EQ(renderer.capturesWritten(), 1);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    // Only the size matters here, so the pixels can go at once; w and h are plain copies and stay
    // valid.
    stbi_image_free(px);
    EXPECT_EQ(w, 640) << "a capture is the screen as shown, UI included";
    EXPECT_EQ(h, 360);
    // The request is used up: the next frame writes nothing.
    engine.step();
    EXPECT_EQ(renderer.capturesWritten(), 1);
}

TEST_F(RendererTest, OverlayDrawsOneCallPerRunOfAnImage) {
    auto texture = [](int w, int h) {
        // Four bytes per pixel: 2 by 2 needs 16 of them, here all 255, which is opaque white.
        return engine::Textures::add({w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)});
    };
    int a = texture(2, 2), b = texture(4, 1);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_NE(a, b);
    EXPECT_NE(engine::Textures::find(b), nullptr);
    // The font's atlas has an id that quads can carry, yet it is not kept among the textures.
    EXPECT_EQ(engine::Textures::find(engine::Font::kAtlasTexture), nullptr);
    const int unknown = b + 1000;
    // The pass below holds this by reference, so it is added once and draws whatever the current
    // case puts in.
    std::vector<int> textures;
    renderer.addOverlayPass([&](engine::DrawList2D& list, int, int) {
        for (int t : textures) list.add({{0, 0}, {10, 10}, glm::vec4(1), t});
    });
    struct Case {
        std::vector<int> quads;
        int drawCalls;
        std::vector<int> images;
    };
    const int text = engine::Font::kAtlasTexture;
    // Plain colour and text join any run; only a change of image starts a new one. A texture
    // id nobody made draws as plain colour.
    const Case cases[] = {
        {{0, text, 0}, 1, {}},
        {{0, text, a, text, a, 0}, 1, {a}},
        {{a, b, a}, 3, {a, b, a}},
        {{text, a, text, b, 0}, 2, {a, b}},
        {{unknown, a, unknown}, 1, {a}},
    };
    // The cast holds because the fixture built the renderer with a NullDevice; imagesDrawn is read
    // through that type.
    auto* device = static_cast<engine::NullDevice*>(&renderer.device());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case with " << c.quads.size() << " quads, " << c.drawCalls << " calls");
        textures = c.quads;
        engine.step();
        // In text, a, text, b, 0 the first three quads share a run, b opens the second and the
        // plain quad joins it, which makes 2. In a, b, a the quads are not sorted by image, since
        // that would change what covers what, so they stay at 3.
        EXPECT_EQ(renderer.stats().drawCalls, c.drawCalls);
        // The list has to hold the images of the latest frame only, because each case expects just
        // its own.
        EXPECT_EQ(device->imagesDrawn(), c.images);
    }
}

TEST_F(RendererTest, PicturesLoadOnceAndAMissingOneIsLoggedOnce) {
    testing_support::TempDir dir;
    // Errors are counted from here on, so the capture must exist before the first load that fails.
    engine::LogCapture log;
    // 1x2 pixels: red on top, blue below; the texture keeps the bottom row first.
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string path = dir.file("two.png");
    // The last argument is the length of a row in bytes: one pixel of 4.
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1, 2, 4, px, 4));
    int id = engine::Textures::load(path);
    ASSERT_NE(id, 0);
    EXPECT_EQ(engine::Textures::load(path), id) << "read once";
    const engine::TextureImage* image = engine::Textures::find(id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 2);
    // The rows come back in reverse order, blue before red. Blue keeps its full 255 beside an
    // alpha of 128, so colours are not multiplied by alpha.
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{0, 0, 255, 128, 255, 0, 0, 255}));

    std::string missing = dir.file("missing.png");
    EXPECT_EQ(engine::Textures::load(missing), 0);
    // The second try fails like the first but adds no error, so a picture asked for again and
    // again cannot flood the log.
    EXPECT_EQ(engine::Textures::load(missing), 0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.lines()[0].text.starts_with("Cannot read the picture " + missing));
    // A size of 3 by 3 needs 36 bytes and only 4 are given. The call returns 0, as a failed load
    // does, and logs the second error.
    EXPECT_EQ(engine::Textures::add({3, 3, std::vector<std::uint8_t>(4)}), 0) << "pixels that do not fit the size";
    EXPECT_EQ(log.errorCount(), 2);
}

TEST_F(RendererTest, CaptureIntoAMissingFolderLogsAnError) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    // TempDir makes only its own folder, so the one inside it does not exist and the write has to
    // fail.
    std::string path = dir.file("no-such-folder/shot.png");
    Application::captureScreenshot(path);
    engine.step();
    // The counter goes by files that were written, not by requests, and the frame itself still
    // runs to its end.
    EXPECT_EQ(renderer.capturesWritten(), 0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Cannot write the screen capture " + path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Multisampling stays where the device does it cheaply; elsewhere the high level takes the
// edge filter instead, and no level ever asks for both.
TEST(QualityLevels, AntialiasingFollowsTheDevice) {
    struct Case {
        int level;
        bool cheap;
        int samples;
        bool filter;
    };
    // Level 2 is where the device matters: 4 samples without the filter if they are cheap,
    // otherwise 1 sample with the filter. Level 0 has neither and level 1 takes the filter on both
    // kinds of device. Level 7 is above the highest one and gives the same result as level 2 on
    // the same device.
    const Case cases[] = {
        {0, true, 1, false}, {1, true, 1, true}, {2, true, 4, false},
        {0, false, 1, false}, {1, false, 1, true}, {2, false, 1, true}, {7, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.cheap ? " cheap" : " dear"));
        engine::QualitySettings q = engine::QualitySettings::forLevel(c.level, c.cheap);
        EXPECT_EQ(q.samples, c.samples);
        EXPECT_EQ(q.edgeFilter, c.filter);
    }
}

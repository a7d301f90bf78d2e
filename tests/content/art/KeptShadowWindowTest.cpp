// The kept shadow map of the still casters on the real GL path: the roadside at High quality
// looks the same with it as with every caster drawn each frame, at places along the road, right
// after the camera jumps one relocation on (the kept map is drawn again for the new place in
// that frame) and with a large box moving through the view (drawn over the copy every frame).
// With ROADSIDE_ART_SHOTS=DIR the frames are kept in DIR.
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGrid.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlWindow.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Application;
using glm::vec3;

constexpr int kW = 960, kH = 540;

class KeptShadowWindow : public testing_support::GlSceneFixture {
protected:
    void SetUp() override {
        Application::setQualityLevel(2);
        ASSERT_NO_FATAL_FAILURE(openWindow({kW, kH}));
        content::buildSky(e);
        content::buildRoadside(e);
        camera = e.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        mover = e.createObject("Mover");
        mover->addComponent<engine::MeshRenderer>(engine::Mesh::box(vec3(2.0f)), engine::Material{{0.5f, 0.5f, 0.9f, 1.0f}});
    }
    // The camera at eye looking down a little, the box moving across before it.
    void place(vec3 eye, float yaw, float boxAcross) {
        camera->transform().setPosition(eye);
        camera->transform().setEulerAngles({18.0f, yaw, 0.0f});
        const glm::vec3 ahead(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
        mover->transform().setPosition(eye + ahead * 9.0f + side * boxAcross + vec3(0.0f, -0.75f, 0.0f));
    }
    render_test::PngImage frame(const std::string& name) {
        render_test::PngImage img = testing_support::captureFrame(e, dir.file(name));
        testing_support::keepShot(dir.file(name), "ROADSIDE_ART_SHOTS");
        return img;
    }
    // Pixels that differ by more than a step of shading in any channel.
    static int differing(const render_test::PngImage& a, const render_test::PngImage& b) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                glm::ivec3 d = glm::abs(a.at(x, y) - b.at(x, y));
                n += std::max({d.r, d.g, d.b}) > 24;
            }
        return n;
    }

    engine::GameObject* camera = nullptr;
    engine::GameObject* mover = nullptr;
    engine::LogCapture log;
};

TEST_F(KeptShadowWindow, TheRoadLooksTheSameAsWithEveryCasterDrawnEachFrame) {
    struct Place {
        const char* what;
        vec3 settleAt;   // where the camera stands while the still casters settle
        vec3 eye;        // where the frames are taken, in the first frame there
        float yaw;       // 90 looks along +x
    };
    // The world repeats every 300 m along x: a relocation moves the camera by that much.
    const Place places[] = {
        {"near the start", {-60.0f, 1.75f, -1.8f}, {-60.0f, 1.75f, -1.8f}, 60.0f},
        {"by the kiosk", {0.0f, 1.75f, -1.8f}, {2.0f, 1.75f, -3.0f}, 128.0f},
        {"right after a relocation", {-290.0f, 1.75f, -1.8f}, {10.0f, 1.75f, -1.8f}, 220.0f},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        // Settled: the still casters are in the kept map, which the box moves over.
        for (std::uint64_t i = 0; i <= engine::RenderGrid::kStillSettles + 2; ++i) {
            place(p.settleAt, p.yaw, -2.0f + 0.1f * static_cast<float>(i));
            e.step();
        }
        EXPECT_FALSE(renderer->stats().shadowCacheDrawn) << "the kept map is drawn again while nothing changes";
        place(p.eye, p.yaw, 2.0f);
        const std::string name = std::string("kept-") + std::to_string(&p - places);
        render_test::PngImage kept = frame(name + "-kept.png");
        renderer->setShadowCaching(false);
        render_test::PngImage drawn = frame(name + "-every-frame.png");
        renderer->setShadowCaching(true);
        ASSERT_EQ(kept.width, kW);
        ASSERT_EQ(drawn.width, kW);
        // Only a few pixels at shadow edges may differ: the kept map reaches a little further
        // (its margin) and its depth range is centred on the focus it was drawn for. (The box's
        // shadow left out differs in about 400 to 800 pixels, a stale kept map in thousands.)
        EXPECT_LT(differing(kept, drawn), kW * kH / 4000);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

} // namespace

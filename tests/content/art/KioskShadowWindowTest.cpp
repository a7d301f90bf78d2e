// The kiosk in the afternoon sun on the real GL path, at a phone's size, as a player at the hatch
// sees it: the counter top is lit evenly from its front edge to the wall (no stripes, neither of
// two faces fighting in one plane nor of the surface shadowing itself), and a small box on the
// ground keeps its shadow at its foot (no gap between a prop and its shadow).
// With ROADSIDE_ART_SHOTS=DIR the frames are kept in DIR.
#include "content/art/Kiosk.h"
#include "content/art/Sky.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GlWindow.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Application;
using glm::vec3;

constexpr int kW = 2400, kH = 1080;

// The counter top in the booth's own space (front facing -z; the scene turns the booth by 180).
constexpr float kCounterLeft = -1.10f, kCounterRight = 0.15f, kCounterTop = 1.005f;
constexpr float kCounterFront = content::kKioskFrontZ - 0.2f, kCounterBack = content::kKioskFrontZ;
// The small box on the ground before the doorway, from the booth's spot.
constexpr vec3 kBoxCentre{-0.8f, 0.15f, 1.25f};
constexpr float kBox = 0.3f;
// Where the roadside has its kiosk (content/scenes/HandlingProps.h), so the shadow map's texels
// fall on it as they do in the game.
constexpr vec3 kSpot{9.0f, 0.0f, -11.0f};

// Brightness 0..255 at a pixel counted from the bottom-left, as screen points are.
float brightness(const render_test::PngImage& img, int x, int y) {
    const glm::ivec3 c = img.at(x, y);
    return 0.3f * static_cast<float>(c.r) + 0.59f * static_cast<float>(c.g) + 0.11f * static_cast<float>(c.b);
}

class KioskShadowWindow : public testing_support::GlSceneFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWindow({kW, kH}));
        content::buildSky(e);
        // Flat sand around the booth, and the booth as the roadside has it: front to +z.
        engine::GameObject* ground = e.createObject("Ground");
        ground->transform().setPosition(kSpot + vec3(0, -0.05f, 0));
        ground->addComponent<engine::MeshRenderer>(engine::Mesh::box(vec3(40.0f, 0.1f, 40.0f)),
                                                   engine::Material{{0.80f, 0.66f, 0.46f, 1.0f}});
        booth = content::kioskBooth().place(e.createObject("Roadside"), "Kiosk", kSpot, 180.0f);
        engine::GameObject* box = e.createObject("SmallBox");
        box->transform().setPosition(kSpot + kBoxCentre);
        box->addComponent<engine::MeshRenderer>(engine::Mesh::box(vec3(kBox)));
        camera = e.createObject("Main Camera");
        camera->setTag("MainCamera");
        cam = camera->addComponent<engine::Camera>();
        // A player standing before the hatch, looking down at the counter.
        camera->transform().setPosition(kSpot + vec3(0.35f, 1.7f, 1.8f));
        camera->transform().setEulerAngles({50.0f, 180.0f, 0.0f});
    }
    render_test::PngImage frame(const std::string& name) {
        render_test::PngImage img = testing_support::captureFrame(e, dir.file(name));
        testing_support::keepShot(dir.file(name), "ROADSIDE_ART_SHOTS");
        return img;
    }
    float at(const render_test::PngImage& img, vec3 world) const {
        vec3 p = cam->worldToScreenPoint(world);
        auto x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        bool inside = p.z > 0.0f && x >= 0 && y >= 0 && x < img.width && y < img.height;
        EXPECT_TRUE(inside) << "(" << world.x << ", " << world.y << ", " << world.z << ") is out of the picture";
        return inside ? brightness(img, x, y) : 0.0f;
    }

    engine::GameObject* camera = nullptr;
    engine::Camera* cam = nullptr;
    engine::GameObject* booth = nullptr;
    engine::LogCapture log;
};

TEST_F(KioskShadowWindow, TheCounterIsLitEvenlyAndASmallBoxKeepsItsShadowAtItsFoot) {
    for (int quality : {1, 2}) { // hard and soft shadows
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        Application::setQualityLevel(quality);
        e.step();
        render_test::PngImage img = frame("kiosk-counter-q" + std::to_string(quality) + ".png");
        ASSERT_EQ(img.width, kW);

        // The counter top from its front edge to the wall, clear of the shutter's shade: each
        // sample's brightness against the median of all of them.
        std::vector<float> samples;
        const glm::mat4 world = booth->transform().localToWorldMatrix();
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 8; ++j) {
                float x = glm::mix(kCounterLeft + 0.4f, kCounterRight - 0.1f, static_cast<float>(i) / 40.0f);
                float z = glm::mix(kCounterFront + 0.02f, kCounterBack - 0.005f, static_cast<float>(j) / 8.0f);
                samples.push_back(at(img, vec3(world * glm::vec4(x, kCounterTop, z, 1.0f))));
            }
        std::vector<float> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const float median = sorted[sorted.size() / 2];
        int off = 0;
        for (float s : samples) off += std::fabs(s - median) > 18.0f;
        EXPECT_LT(off, static_cast<int>(samples.size()) / 50)
            << "the counter top has stripes: " << off << " of " << samples.size() << " samples differ from "
            << median << " (lightest " << sorted.back() << ", darkest " << sorted.front() << ")";
        EXPECT_GT(median, 100.0f) << "the counter top is not in the sun";

        // The ground a hand's width from the box, on its shadow side, against the open sand
        // on the sun side.
        const vec3 sun = glm::normalize(glm::vec3(0.698f, 0.0f, -0.254f));
        const vec3 foot = kSpot + kBoxCentre + vec3(0, -kBox * 0.5f + 0.001f, 0);
        const float shade = at(img, foot + sun * (kBox * 0.5f + 0.06f));
        const float open = at(img, foot - sun * (kBox * 0.5f + 0.3f));
        EXPECT_LT(shade, open * 0.8f) << "the box's shadow has come away from its foot";
    }
    EXPECT_EQ(log.errorCount(), 0);
}

} // namespace

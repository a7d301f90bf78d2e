// The repeat through the real GL path: views one relocation apart render the same picture.
#include "content/art/RoadDressing.h"
#include "content/art/Roadside.h"
#include "content/art/Sky.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/support/GlWindow.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <vector>

// Mesa's GL driver leaks a little for every context, past the reach of suppressions.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using engine::Application;
using glm::vec3;

constexpr int kW = 480, kH = 270;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 at(int x, int y) const {
        const unsigned char* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
        return {p[0], p[1], p[2]};
    }
};

class RoadsideWindow : public testing_support::GlSceneFixture {
protected:
    void SetUp() override {
        Application::setQualityLevel(2);
        ASSERT_NO_FATAL_FAILURE(openWindow({kW, kH}));
        content::buildSky(e);
        camera = e.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
    }
    Image view(vec3 eye, float yaw) {
        camera->transform().setPosition(eye);
        camera->transform().setEulerAngles({3.0f, yaw, 0.0f});
        std::string path = dir.file("view.png");
        std::filesystem::remove(path);
        Application::captureScreenshot(path);
        e.step();
        Image img;
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
        EXPECT_NE(data, nullptr) << "no capture";
        if (data) {
            img.rgb.assign(data, data + static_cast<std::size_t>(img.w * img.h * 3));
            stbi_image_free(data);
        }
        return img;
    }

    engine::GameObject* camera = nullptr;
    engine::LogCapture log;
};

int differingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            glm::ivec3 d = glm::abs(a.at(x, y) - b.at(x, y));
            if (std::max({d.r, d.g, d.b}) > 24) ++differing;
        }
    return differing;
}

struct Pair {
    float x;   // the view at x and at x + 300
    float yaw; // 90 looks along +x, 270 back along -x
};
const Pair kPairs[] = {{-1.0f, 90.0f}, {-1.0f, 270.0f}, {-299.0f, 90.0f}, {-150.0f, 120.0f}, {-60.0f, 20.0f}};

TEST_F(RoadsideWindow, ViewsOneRelocationApartMatch) {
    content::buildRoadside(e);
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " yaw " << p.yaw);
        Image a = view(vec3(p.x, 1.75f, -1.8f), p.yaw);
        Image b = view(vec3(p.x + 300.0f, 1.75f, -1.8f), p.yaw);
        ASSERT_EQ(a.w, kW);
        ASSERT_EQ(b.w, kW);
        // Only a few shadow-edge pixels may differ (the shadow map follows the camera).
        EXPECT_LT(differingPixels(a, b), kW * kH / 200);
    }
    // The picture is the world, not an empty frame: the sky is bluer above than the ground below.
    Image img = view(vec3(0.0f, 1.75f, -1.8f), 90.0f);
    glm::ivec3 sky = img.at(kW / 2, 5), ground = img.at(kW - 10, kH - 60), road = img.at(kW / 2, kH - 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.r, ground.b + 40);
    EXPECT_LT(road.r, 110);
    EXPECT_EQ(log.errorCount(), 0);
}

// With every stretch dressed its own way, the view just past a marker and the view from where
// the relocation puts the player, with the dressing redrawn for it, are the same picture; and
// without the relocation they are not (the stretches differ).
TEST_F(RoadsideWindow, AVariedRoadShowsNoJumpAtARelocation) {
    content::RoadsideLayout layout;
    layout.dressingSeed = 0x5EEDu;
    content::RoadsideWorld w = content::buildRoadside(e, layout);
    ASSERT_NE(w.dressing, nullptr);
    int changedWithoutRelocation = 0;
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(testing::Message() << "x " << p.x << " yaw " << p.yaw);
        Image ahead = view(vec3(p.x + 300.0f, 1.75f, -1.8f), p.yaw);
        Image here = view(vec3(p.x, 1.75f, -1.8f), p.yaw);
        changedWithoutRelocation += differingPixels(ahead, here) > kW * kH / 100;
        w.dressing->relocated(-300.0f);
        Image after = view(vec3(p.x, 1.75f, -1.8f), p.yaw);
        EXPECT_LT(differingPixels(ahead, after), kW * kH / 200);
        w.dressing->relocated(300.0f); // back, for the next pair
    }
    EXPECT_GE(changedWithoutRelocation, 3) << "the next stretch looks like this one";
    EXPECT_EQ(log.errorCount(), 0);
}

} // namespace

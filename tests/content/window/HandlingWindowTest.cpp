// Carrying a crate in the real game scene, drawn through the real GL path (an X window under
// Xvfb, or SDL's offscreen driver without a display) and checked in the captured frame. With
// ROADSIDE_CARRY_SHOT set, the frame is also written to that path.
#include "tests/content/HandlingCourse.h"

#include "content/art/Palette.h"
#include "engine/render/Renderer.h"
#include "tests/support/GlWindow.h"
#include "tests/support/ShotSize.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace handling_course;
using render_test::PngImage;

class HandlingWindow : public HandlingCourse {
protected:
    void SetUp() override {
        screen = testing_support::shotSize({1280, 720});
        inWindow = true;
        HandlingCourse::SetUp();
        ASSERT_TRUE(game->renderer) << "no GL window";
    }
    PngImage capture(const std::string& name) { return testing_support::captureFrame(e(), dir.file(name)); }
    // Pixels of the square of half-size r around p close to the colour.
    static int near(const PngImage& img, vec2 p, int r, glm::vec3 color, int tolerance) {
        int n = 0;
        glm::ivec3 want(color * 255.0f);
        for (int y = static_cast<int>(p.y) - r; y < static_cast<int>(p.y) + r; ++y)
            for (int x = static_cast<int>(p.x) - r; x < static_cast<int>(p.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                glm::ivec3 d = glm::abs(img.at(x, y) - want);
                n += d.r < tolerance && d.g < tolerance && d.b < tolerance;
            }
        return n;
    }
};

TEST_F(HandlingWindow, ACarriedCrateIsDrawnAheadAtTheViewCentre) {
    engine::GameObject* crate = nearest("Crate");
    ASSERT_TRUE(goTo(crate->transform().position(), 1.4f));
    aimAt(crate->transform().position());
    tapGrab();
    ASSERT_EQ(hands->HeldBody(), crate->getComponent<DraggableRigidbody>());
    // Looking down the road a little below the horizon, the kiosk to the right.
    aimAt(eye() + vec3(10.0f, -1.6f, -1.2f));
    e().stepFrames(30);
    PngImage shot = capture("carrying.png");
    if (const char* path = std::getenv("ROADSIDE_CARRY_SHOT"))
        std::filesystem::copy_file(dir.file("carrying.png"), path, std::filesystem::copy_options::overwrite_existing);
    // The crate's boards fill the middle of the view, lit or in shade.
    const vec2 centre = vec2(screen) * 0.5f;
    int wood = near(shot, centre, 60, glm::vec3(content::palette::kCrate), 70);
    EXPECT_GT(wood, 2000) << "no crate at the view centre";
}

} // namespace

// The GL context lost in the middle of the game scene, as a phone loses it over a pause: the
// next frame makes every shader, mesh, picture, the font atlas and the framebuffers again and
// matches the frame before it. Each row loses it one way: SDL deletes it and makes a new one
// for the window (what SDL does on Android when the old one did not survive), or it is deleted
// and none is left.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "tests/content/UiShapesFixture.h"
#include "tests/engine/render/PngImage.h"

#include <SDL.h>
#include <set>

namespace {

using render_test::PngImage;

constexpr int kW = 1280, kH = 720;
constexpr const char* kLost = "Graphics: the GL context was lost; every GL object is made again";

class ContextLossWindow : public ::testing::Test, protected ui_shapes::UiShapesFixture {
protected:
    void SetUp() override {
        startInWindow(kW, kH);
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        stop();
    }
    PngImage capture(const std::string& name) {
        engine::Application::captureScreenshot(dir.file(name));
        e().step();
        PngImage img;
        EXPECT_TRUE(img.load(dir.file(name))) << "no capture " << name;
        return img;
    }
    // Share of the pixels that differ by more than a few levels in some channel.
    static double changed(const PngImage& a, const PngImage& b) {
        if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                    ++n;
                    break;
                }
        return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
    }
    static std::size_t colours(const PngImage& a) {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            seen.insert(std::uint32_t(a.rgba[i]) << 16 | std::uint32_t(a.rgba[i + 1]) << 8 | a.rgba[i + 2]);
        return seen.size();
    }
    SDL_Window* window = nullptr;
};

TEST_F(ContextLossWindow, EveryGlObjectIsMadeAgainAndTheFrameMatchesTheOneBefore) {
    walking(); // the HUD with its icons and text over the road
    engine::Time::setTimeScale(0.0f); // the world holds still between the frames compared
    e().stepFrames(3);
    struct Case {
        const char* how;
        bool sdlMakesOne;
    } cases[] = {{"deleted, SDL makes a new one", true}, {"deleted, none left", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const PngImage before = capture("before.png");
        ASSERT_GT(colours(before), 200u) << "the frame shows little: the comparison would say nothing";
        const PngImage again = capture("again.png");
        ASSERT_LT(changed(before, again), 0.001) << "the scene is not still";

        engine::LogCapture log;
        SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
        if (c.sdlMakesOne) {
            ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
        }
        const PngImage after = capture("after.png");
        EXPECT_EQ(log.count(kLost), 1);
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_LT(changed(before, after), 0.002) << "the frame after the loss differs";
        EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
        e().stepFrames(3);
        EXPECT_LT(changed(before, capture("later.png")), 0.002);
        EXPECT_EQ(log.count(kLost), 1) << "one loss, one remaking";
        EXPECT_EQ(log.errorCount(), 0);
    }
}

} // namespace

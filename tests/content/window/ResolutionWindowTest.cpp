// The menu's resolution choice in a real desktop window: the 3D view renders at the chosen share
// of the window, while the window keeps its size and stays a window (no full screen).
#include "engine/render/Renderer.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSettings.h"
#include "tests/content/UiShapesFixture.h"

#include <SDL.h>

namespace {

constexpr int kW = 1200, kH = 540;

class ResolutionWindow : public ::testing::Test, protected ui_shapes::UiShapesFixture {
protected:
    void SetUp() override {
        startInWindow(kW, kH);
        menu(false);
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        engine::Application::setResolution(0, 0, false);
        stop();
    }
    void tap(const char* name) {
        glm::vec2 p = e().find(name)->getComponent<engine::RectTransform>()->screenRect().center();
        game->input.touchDown(0, p);
        e().step();
        game->input.touchUp(0, p);
        e().stepFrames(3); // the window would have answered a mode change by now
    }
    glm::ivec2 windowSize() const {
        glm::ivec2 s;
        SDL_GetWindowSize(window, &s.x, &s.y);
        return s;
    }
    static constexpr Uint32 kModeFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED;
    SDL_Window* window = nullptr;
};

TEST_F(ResolutionWindow, ChoosingAResolutionKeepsTheWindowAsItWas) {
    const glm::ivec2 size = windowSize();
    const Uint32 mode = SDL_GetWindowFlags(window) & kModeFlags;
    ASSERT_EQ(size, glm::ivec2(kW, kH));
    struct Case {
        const char* toggle;
        glm::ivec2 render;
    } cases[] = {{"R75", {900, 405}}, {"R100", {kW, kH}}, {"R50", {600, 270}}, {"R100", {kW, kH}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        tap(c.toggle);
        ASSERT_TRUE(e().find(c.toggle)->getComponent<engine::Toggle>()->isOn());
        EXPECT_EQ(windowSize(), size);
        EXPECT_EQ(SDL_GetWindowFlags(window) & kModeFlags, mode);
        EXPECT_FALSE(engine::Application::fullScreen());
        EXPECT_EQ(game->renderer->stats().renderSize, c.render);
        EXPECT_EQ(game->renderer->stats().screenSize, size) << "the UI keeps the window's resolution";
        expectLaidOut("menu", ui_shapes::kMenuFresh);
    }
}

} // namespace

/*
 * Feeds hand-built SDL events to the SDL adapter and checks what game code then reads back. Each
 * helper fills one event and passes it to `sdl.handle`, which updates the shared `Input`. Key,
 * mouse and touch results are read after `engine.step()`, because presses, releases and movement
 * belong to a frame. The window size and the quit request are read straight after `handle`, with
 * no step between.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

using engine::Application;
using engine::Input;
using engine::KeyCode;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    // A size of 800 x 600 gives the flipped y and the finger positions known pixel values. The
    // size is static and outlives the fixture, so TearDown sets 1280 x 720 for the tests that
    // follow.
    void SetUp() override { Application::setScreenSize(800, 600); }
    void TearDown() override { Application::setScreenSize(1280, 720); }

    void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        // The braces zero the whole event, so the key symbol stays unset and only the scancode can
        // decide the mapping.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        sdl.handle(e);
    }
    void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        sdl.handle(e);
    }
    void mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        sdl.handle(e);
    }
    // x and y are fractions of the window measured from its top left, as SDL reports fingers, not
    // pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.handle(e);
    }
    // Searches by id, so tests don't depend on the order of the touches. Returns null when no
    // touch has that id.
    const engine::Touch* touch(int fingerId) const {
        for (const engine::Touch& t : input.touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }

    // Declaration order matters: `input` is built on `engine` and `sdl` on `input`, and
    // destruction runs the other way.
    engine::Engine engine;
    Input input{engine};
    engine::SdlInput sdl{input};
};

} // namespace

TEST_F(SdlInputTest, KeysMapByPosition) {
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_W, KeyCode::W},          {SDL_SCANCODE_Q, KeyCode::Q},
        {SDL_SCANCODE_0, KeyCode::Alpha0},     {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},     {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_SPACE, KeyCode::Space},  {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl}, {SDL_SCANCODE_C, KeyCode::C},
        {SDL_SCANCODE_AC_BACK, KeyCode::Escape}, // a phone's back key
    };
    for (auto [code, expected] : cases) {
        key(SDL_KEYDOWN, code);
        engine.step();
        EXPECT_TRUE(Input::getKeyDown(expected)) << SDL_GetScancodeName(code);
        // The release also readies the next case: Escape is expected twice, and the second press
        // is a new one only if the key went up.
        key(SDL_KEYUP, code);
        engine.step();
        EXPECT_TRUE(Input::getKeyUp(expected)) << SDL_GetScancodeName(code);
    }
}

TEST_F(SdlInputTest, KeyRepeatsDoNotPressAgain) {
    key(SDL_KEYDOWN, SDL_SCANCODE_E);
    engine.step();
    key(SDL_KEYUP, SDL_SCANCODE_E);
    // Taken as a press, this last event would leave E held after the step.
    key(SDL_KEYDOWN, SDL_SCANCODE_E, true);   // a repeat arriving after the release
    engine.step();
    EXPECT_FALSE(Input::getKey(KeyCode::E));
}

TEST_F(SdlInputTest, MouseHasItsOriginBottomLeft) {
    mouseMove(10, 20);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    engine.step();
    // The button event carries its own position, which replaces the earlier (10, 20). SDL's y of
    // 40 becomes 600 - 40 = 560.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 560));
    // SDL numbers the right button 3, while the engine counts left as 0 and right as 1.
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40);
    engine.step();
    EXPECT_TRUE(Input::getMouseButtonUp(1));
}

TEST_F(SdlInputTest, MouseMovementAndWheelAddUpOverAFrame) {
    auto motion = [&](int xrel, int yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 400;
        e.motion.y = 300; // a captured cursor stands still
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        sdl.handle(e);
    };
    auto wheel = [&](int y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        sdl.handle(e);
    };
    motion(5, 2);
    motion(3, -6);
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(2, SDL_MOUSEWHEEL_NORMAL);
    engine.step();
    // x is 5 + 3 = 8. SDL's y grows downwards, so 2 - 6 = -4 turns into 4.
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(8, 4)) << "y is up";
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
    // Natural scrolling reports the roll reversed: the game sees the same roll either way.
    wheel(1, SDL_MOUSEWHEEL_FLIPPED);
    engine.step();
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "only this frame's movement";
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, -1));
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    mouseMove(100, 100);
    engine.step();
    mouseMove(5, 5, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
    engine.step();
    // Had the touch-made events counted, the position would be (5, 595) with button 0 held.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 500));
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesInPixels) {
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f);
    engine.step();
    ASSERT_EQ(Input::touchCount(), 2);
    ASSERT_NE(touch(0), nullptr);
    ASSERT_NE(touch(1), nullptr);
    // SDL's 9001 and 9002 become ids 0 and 1. Finger 9001 lands at 0.25 * 800 = 200 and (1 - 0.75)
    // * 600 = 150.
    EXPECT_EQ(touch(0)->position, glm::vec2(200, 150));
    EXPECT_EQ(touch(1)->position, glm::vec2(400, 300));

    finger(SDL_FINGERMOTION, 9002, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
    engine.step();
    EXPECT_EQ(touch(1)->position, glm::vec2(400, 450));
    EXPECT_EQ(touch(1)->phase, engine::TouchPhase::Moved);
    // A lifted finger stays listed for the frame of its release, so its end can be seen.
    EXPECT_EQ(touch(0)->phase, engine::TouchPhase::Ended);

    // The freed id goes to the next finger, as on a phone.
    finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f);
    engine.step();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, engine::TouchPhase::Began);
    // Finger 9002 is still down as id 1, and 9003 has replaced the ended touch.
    EXPECT_EQ(Input::touchCount(), 2);
    // Motion of a finger that never went down is dropped.
    finger(SDL_FINGERMOTION, 777, 0.9f, 0.9f);
    engine.step();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlInputTest, WindowEventsResizeReleaseAndQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 576;
    sdl.handle(e);
    EXPECT_EQ(Application::screenWidth(), 1024);
    EXPECT_EQ(Application::screenHeight(), 576);

    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    engine.step();
    // No key-up is sent for W, so the loss of focus alone must release it.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(e);
    engine.step();
    EXPECT_FALSE(Input::getKey(KeyCode::W));

    EXPECT_FALSE(sdl.quitRequested());
    e.type = SDL_QUIT;
    sdl.handle(e);
    EXPECT_TRUE(sdl.quitRequested());
}

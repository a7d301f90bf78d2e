#pragma once
// The real game for a test, started fresh: the shared stores empty, the log kept off standard
// error, the screen at the size asked for with the 3D view at the screen's, the data in a folder
// of the test's own and no build settings file. Its end puts the shared state back as the next
// test expects it: the stores empty, the 1280 x 720 screen at its own render size, the log on
// standard error.
#include "app/GameRuntime.h"
#include "engine/render/GraphicsDevice.h"
#include "tests/support/GlWindow.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// What a test changes in the runtime's options before the start (a build settings file, the
// sound recorded to a file).
using RuntimeOptionsEdit = std::function<void(app::RuntimeOptions&)>;

// device: the renderer's (null: the headless one).
std::unique_ptr<app::GameRuntime> startGame(const TempDir& dir, glm::ivec2 screen,
                                            std::unique_ptr<engine::GraphicsDevice> device = nullptr,
                                            const RuntimeOptionsEdit& edit = {});
void stopGame(std::unique_ptr<app::GameRuntime>& game);

class GameRuntimeFixture : public ::testing::Test {
protected:
    void startGame(glm::ivec2 screen, std::unique_ptr<engine::GraphicsDevice> device = nullptr,
                   const RuntimeOptionsEdit& edit = {}) {
        game = testing_support::startGame(dir, screen, std::move(device), edit);
    }
    // The same on a GL window of the screen's size (a fatal failure when none opens).
    void startGameInWindow(glm::ivec2 screen, WindowPlace place = WindowPlace::Offscreen,
                           const RuntimeOptionsEdit& edit = {});
    void TearDown() override { stopGame(game); }
    engine::Engine& e() { return game->engine; }

    TempDir dir;
    std::unique_ptr<app::GameRuntime> game;
};

} // namespace testing_support

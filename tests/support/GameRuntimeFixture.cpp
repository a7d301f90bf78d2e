/*
 * Starts and ends a whole game on top of process-wide stores, screen and log settings. Both ends
 * go through freshSharedState: before the runtime is built, so it starts from empty stores, and
 * after it is destroyed, so whatever its destructor leaves there is cleared too.
 */
#include "tests/support/GameRuntimeFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"

namespace testing_support {

namespace {

void freshSharedState(glm::ivec2 screen, bool logToStderr) {
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    engine::Application::setScreenSize(screen.x, screen.y);
    engine::Application::setResolution(0, 0, false);
    engine::Log::setStderrEnabled(logToStderr);
}

} // namespace

std::unique_ptr<app::GameRuntime> startGame(const TempDir& dir, glm::ivec2 screen,
                                            std::unique_ptr<engine::GraphicsDevice> device,
                                            const RuntimeOptionsEdit& edit) {
    freshSharedState(screen, false);
    app::RuntimeOptions o;
    o.dataDir = dir.path();
    o.buildSettingsPath = dir.file("none.toml");
    // Runs last, so a test can override the paths set above.
    if (edit) edit(o);
    return std::make_unique<app::GameRuntime>(o, std::move(device));
}

void stopGame(std::unique_ptr<app::GameRuntime>& game) {
    game.reset();
    freshSharedState({1280, 720}, true);
}

void GameRuntimeFixture::startGameInWindow(glm::ivec2 screen, WindowPlace place, const RuntimeOptionsEdit& edit) {
    auto device = openGlWindow(screen, place);
    // Stops before the start, as a null device would quietly give a headless game.
    ASSERT_NE(device, nullptr) << "no GL window";
    startGame(screen, std::move(device), edit);
}

} // namespace testing_support

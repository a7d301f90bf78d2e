// The game scene sent to the background and back, by SDL's app events as a phone sends them:
// the world is on disk when the game goes, game time stands still and the sound is paused while
// it is away, and back in the foreground the game is as the player left it. Each row starts the
// game in a state of its own; one sends the events from another thread, as Android does.
#include "app/GameRuntime.h"

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameModeManager.h"
#include "game/flow/PauseMenu.h"
#include "game/persistence/SaveItemManager.h"
#include "game/survival/EatManager.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using engine::Time;

// Where the events come from: the game thread as it pumps them, another thread while the game
// runs its frames, or another thread while a frame does not end (the change then waits for the
// game thread's next turn).
enum class Sender { GameThread, OtherThread, OtherThreadFrameHeld };

struct Case {
    const char* name;
    std::function<void()> before; // what the player had done
    float scaleBack;              // the time scale back in the foreground
    bool panelOpenBack;
    bool mutedBack;
    Sender sender;
};

class Background : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        Time::setTimeScale(1.0f);
        engine::AudioSystem::setPause(false);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Log::setStderrEnabled(true);
    }
    // The game scene as the windowed game runs it (OpenAL, the app's life heard), a few steps
    // away from the start so that the saved place is this game's.
    void startGame(const std::string& dataDir) {
        engine::Log::setStderrEnabled(false);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::AudioSystem::setPause(false);
        app::RuntimeOptions o;
        o.headless = false;
        o.dataDir = dataDir;
        o.buildSettingsPath = dataDir + "/none.toml";
        game = std::make_unique<app::GameRuntime>(o, nullptr);
        ASSERT_NE(game->lifecycle, nullptr);
        engine::AudioSystem::setMasterVolume(0.0f);
        e().scenes().loadScene(content::kGameScene);
        e().stepFrames(5);
        engine::Transform& player = GameModeManager::instance->player->transform();
        player.setPosition(player.position() + glm::vec3(2.0f, 0.0f, 3.0f));
        e().stepFrames(5);
    }
    engine::Engine& e() { return game->engine; }

    void send(Uint32 type, Sender from) {
        SDL_Event event{};
        event.type = type;
        if (from == Sender::GameThread) {
            SDL_PushEvent(&event);
            return;
        }
        std::atomic<bool> sent{false};
        std::thread sender([&] {
            SDL_PushEvent(&event);
            sent = true;
        });
        if (from == Sender::OtherThreadFrameHeld) {
            {
                // A frame that goes on until the sender has given up waiting for it (2 s).
                std::lock_guard<std::timed_mutex> lock(game->lifecycle->frameMutex());
                sender.join();
            }
            game->lifecycle->applyPending();
            return;
        }
        // The game thread goes on with its frames, each under the frame lock, until the sender
        // has got its event through.
        while (!sent) {
            {
                std::lock_guard<std::timed_mutex> lock(game->lifecycle->frameMutex());
                e().step();
            }
            std::this_thread::yield();
        }
        sender.join();
    }

    // Game seconds that pass over 30 frames.
    double gameTimeOver30Frames() {
        const double t = Time::time();
        e().stepFrames(30);
        return Time::time() - t;
    }

    std::unique_ptr<app::GameRuntime> game;
};

TEST_F(Background, TheWorldIsSavedTheGameHoldsAndComesBackAsItWas) {
    const Case cases[] = {
        {"Playing", [] {}, 1.0f, false, false, Sender::GameThread},
        {"PausePanelOpen", [] { PauseMenu::instance->Open(); }, 0.0f, true, false, Sender::GameThread},
        {"SoundMuted", [] { engine::AudioSystem::setPause(true); }, 1.0f, false, true, Sender::GameThread},
        {"GameOver",
         [] {
             EatManager::instance->currentHealth = 0.0f;
             EatManager::instance->currentDehydration = 0.0f;
         },
         0.0f, false, false, Sender::GameThread},
        {"FromAnotherThread", [] {}, 1.0f, false, false, Sender::OtherThread},
        {"FromAnotherThreadDuringALongFrame", [] {}, 1.0f, false, false, Sender::OtherThreadFrameHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        startGame(dir.path());
        if (HasFatalFailure()) return;
        c.before();
        e().stepFrames(2);
        {
            engine::SettingsStore disk(dir.file("settings.db"));
            ASSERT_FALSE(disk.hasKey("PlayerPos")) << "a world was saved before the test";
        }
        const std::string place = SaveItemManager::Vec3ToString(GameModeManager::instance->player->transform().position());

        engine::LogCapture log;
        send(SDL_APP_WILLENTERBACKGROUND, c.sender);
        {
            engine::SettingsStore disk(dir.file("settings.db"));
            EXPECT_EQ(disk.getString("PlayerPos"), place) << "the world on disk is not the one left";
        }
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(engine::AudioSystem::pause());
        EXPECT_EQ(gameTimeOver30Frames(), 0.0) << "game time goes on in the background";
        EXPECT_EQ(PauseMenu::instance->isOpen(), c.panelOpenBack) << "the pause panel changed";

        send(SDL_APP_DIDENTERFOREGROUND, c.sender);
        EXPECT_EQ(Time::timeScale(), c.scaleBack);
        EXPECT_EQ(engine::AudioSystem::pause(), c.mutedBack);
        EXPECT_EQ(PauseMenu::instance->isOpen(), c.panelOpenBack);
        EXPECT_NEAR(gameTimeOver30Frames(), 0.5 * c.scaleBack, 1e-6);
        if (c.panelOpenBack) {
            PauseMenu::instance->Resume();
            EXPECT_NEAR(gameTimeOver30Frames(), 0.5, 1e-6) << "closing the panel does not resume the game";
        }
        EXPECT_EQ(log.errorCount(), 0);
        SDL_FlushEvents(SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND);
        TearDown();
    }
}

} // namespace

#pragma once
// Everything a run of the game needs, made in one place: input (keys, touches, pads), virtual input, physics, the
// renderer (GL or null), the UI event system and drawing, audio (OpenAL, null, or recorded to a file), the build
// settings with analytics, the ad network, the game's scenes and, for a run that is not
// headless, the app's life (going to the background and back). Both the windowed game and
// the headless runner (and the integration tests) start the game through it.
#include "app/AppLifecycle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/storage/StoreUpkeep.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/UiSystem.h"
#include "platform/ads/AdNetwork.h"
#include "platform/virtual_input/VirtualInput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace app {

struct RuntimeOptions {
    bool headless = true;
    std::string buildSettingsPath; // empty: the file next to the executable
    std::string dataDir;
    std::uint64_t seed = 1;
    // Not empty: the sound is written to this WAV file instead of the speakers (headless too).
    std::string recordAudioPath;
};

class GameRuntime {
public:
    // device: the renderer's device (null device when empty).
    GameRuntime(const RuntimeOptions& options, std::unique_ptr<engine::GraphicsDevice> device);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::Engine engine;
    engine::Input input{engine};
    engine::Gamepad gamepad{engine}; // after the input: reads this frame's touches
    platform::VirtualInput virtualInput{engine};
    engine::PhysicsWorld physics{engine};
    engine::StoreUpkeep storeUpkeep{engine};
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::EventSystem> events;
    std::unique_ptr<engine::PadNavigation> padNavigation;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<platform::AdNetwork> ads;
    std::unique_ptr<AppLifecycle> lifecycle; // null when headless
    // Steady-clock nanoseconds the UI's drawing took in the last frame drawn (the frame harness
    // splits the frame with it).
    std::int64_t uiDrawNs = 0;
};

// The build settings file shipped next to the executable.
std::string defaultBuildSettingsPath();

} // namespace app

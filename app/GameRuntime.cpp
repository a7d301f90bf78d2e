#include "app/GameRuntime.h"

#include "content/scenes/FrameTimePanel.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/HeapSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/DiskSpace.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/Notice.h"
#include "game/flow/StoredSettings.h"
#include "platform/ads/AdNetworkChoice.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/build_settings/BuildSettings.h"
#include "platform/secure_prefs/SecurePrefs.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace app {

std::string defaultBuildSettingsPath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : exe.parent_path()) / "build_settings.toml";
}

GameRuntime::GameRuntime(const RuntimeOptions& options, std::unique_ptr<engine::GraphicsDevice> device) {
    engine::keepHeapForFrames();
    if (!options.dataDir.empty()) engine::Application::setDataPath(options.dataDir);
    engine::Log::openFile(engine::Application::dataPath() + "/roadside.log");
    engine::Random::seed(options.seed);

    platform::BuildSettings settings = platform::BuildSettings::load(
        options.buildSettingsPath.empty() ? defaultBuildSettingsPath() : options.buildSettingsPath);
    engine::Application::setVersion(settings.version);
    // The game's own stores open before the analytics outbox: on a nearly full disk they get
    // the room first, even the room of an outbox left from an earlier run.
    const std::string outbox = engine::Application::dataPath() + "/analytics.db";
    const int dropOutbox =
        engine::DiskSpace::addReleaser([&] { return platform::AnalyticsReporter::dropOutboxFiles(outbox); });
    engine::SettingsStore::shared();
    platform::SecurePrefs::shared();
    engine::DiskSpace::removeReleaser(dropOutbox);
    platform::AnalyticsReporter::activate(settings.analyticsKey, outbox);
    platform::BuildSettings::setCurrent(std::move(settings));

    if (!device) device = engine::createGraphicsDevice(engine::GraphicsBackend::Null);
    renderer = std::make_unique<engine::Renderer>(engine, std::move(device));
    events = std::make_unique<engine::EventSystem>(engine); // after the input: routes this frame's pointers
    padNavigation = std::make_unique<engine::PadNavigation>(engine); // after the pointers: the pad's focus
    ui = std::make_unique<engine::UiSystem>(engine);
    renderer->addOverlayPass([this](engine::DrawList2D& list, int w, int h) {
        const auto t0 = std::chrono::steady_clock::now();
        ui->draw(list, w, h);
        uiDrawNs = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    });
    const engine::AudioBackend sound = !options.recordAudioPath.empty() ? engine::AudioBackend::Record
                                       : options.headless                ? engine::AudioBackend::Null
                                                                         : engine::AudioBackend::OpenAL;
    audio = std::make_unique<engine::AudioSystem>(engine, sound, options.recordAudioPath);
    // The menu's stored volume, mute, quality and resolution hold from the first frame on.
    StoredSettings::read().apply();
    ads = platform::createAdNetwork(engine, platform::BuildSettings::current().communityLink, Notice::showNoBrowser);

    content::registerGame(engine);
    content::buildFrameTimePanel(engine);
    engine.scenes().loadScene(content::kLoadingScene);
    if (!options.headless) lifecycle = std::make_unique<AppLifecycle>();
}

GameRuntime::~GameRuntime() {
    lifecycle.reset(); // no app event reaches the game once it starts to go
    // Scene objects go before the systems they talk to.
    engine.destroyAllObjects();
    platform::AnalyticsReporter::deactivate();
    engine::Log::closeFile();
}

} // namespace app

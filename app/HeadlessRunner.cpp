/*
 * Runs the game without a window and boils what it leaves down to text that two runs can be
 * compared by. runHeadless builds a GameRuntime, then steps it for a set number of frames or until
 * a recording ends, timing each frame. A replay must be opened, checked and given a folder with
 * its stores filled before the runtime exists, because the runtime's constructor opens those
 * stores and applies the settings in them. finalState then hashes the objects and stores while the
 * runtime is still alive.
 */
#include "app/HeadlessRunner.h"

#include "app/GameRuntime.h"
#include "app/Recording.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SettingsStore.h"
#include "game/car/FuelTankItem.h"
#include "game/flow/GameModeManager.h"
#include "game/survival/EatManager.h"
#include "platform/build_settings/BuildSettings.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <vector>

namespace app {
namespace {

// FNV-1a over the bits of each value.
void mix(std::uint64_t& hash, float v) {
    // Hashing the bits keeps apart values that compare equal, such as 0.0f and -0.0f. The shifts
    // take the low byte first whatever the machine's byte order.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 1099511628211ull;
    }
}

void mix(std::uint64_t& hash, const std::string& text) {
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // The length marks where a text ends: without it "ab" then "c" would hash like "a" then "bc".
    mix(hash, static_cast<float>(text.size()));
}

// Goes depth first, parent before children, and the hash depends on that order, so the same poses
// under another order of siblings give another checksum. The active and component tests limit only
// the text lines; each visited object is hashed and counted.
void describe(const engine::GameObject& o, std::string& lines, std::uint64_t& hash, int& count) {
    const engine::Transform& t = o.transform();
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(hash, v);
    ++count;
    if (o.activeInHierarchy() && (o.getComponent<engine::Rigidbody>() || o.getComponent<engine::CharacterController>()))
        lines += fmt::format("{} {:.6f} {:.6f} {:.6f} rot {:.6f} {:.6f} {:.6f} {:.6f}\n", o.name(), p.x, p.y, p.z, q.w, q.x,
                             q.y, q.z);
    for (const engine::Transform* c : t.children()) describe(c->gameObject(), lines, hash, count);
}

} // namespace

// One running hash serves both checksums: the first is printed after the poses, then the rest is
// mixed on top. Equal pose checksums with different state checksums therefore point to the meters,
// fuel, odometer or stores.
std::string finalState(const engine::Engine& engine) {
    std::string lines;
    std::uint64_t hash = 14695981039346656037ull;
    int count = 0;
    for (const engine::GameObject* root : engine.rootObjects()) describe(*root, lines, hash, count);
    lines += fmt::format("objects: {}, pose checksum: {:016x}\n", count, hash);

    // The rest of what a run leaves: meters, fuel, odometer and the stores, on top of the poses.
    if (const EatManager* m = EatManager::instance) {
        // The hash takes the exact floats while the line rounds to three decimals, so runs that
        // print the same health can still differ in the checksum.
        mix(hash, m->currentHealth);
        mix(hash, m->currentDehydration);
        lines += fmt::format("health {:.3f} water {:.3f}\n", m->currentHealth, m->currentDehydration);
    }
    for (const platform::VehicleController* car : engine.findObjectsOfType<platform::VehicleController>(true))
        mix(hash, car->fuelLevel);
    for (const FuelTankItem* can : engine.findObjectsOfType<FuelTankItem>(true)) mix(hash, can->currentVolume);
    if (const GameModeManager* gm = GameModeManager::instance; gm && gm->odometr) {
        mix(hash, gm->odometr->rawValue);
        lines += fmt::format("odometer {:.3f}\n", gm->odometr->rawValue);
    }
    int stored = 0;
    for (const engine::SettingsStore::Row& row : engine::SettingsStore::shared().rows()) {
        mix(hash, row.key);
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch is picked at compile time because the cast to float in the last one would
            // not compile for a string.
            if constexpr (std::is_same_v<T, std::string>) mix(hash, v);
            else if constexpr (std::is_same_v<T, float>) mix(hash, v);
            else mix(hash, static_cast<float>(v));
        }, row.value);
        ++stored;
    }
    for (const auto& [key, on] : platform::SecurePrefs::shared().entries()) {
        mix(hash, key);
        mix(hash, on ? 1.0f : 0.0f);
        ++stored;
    }
    return lines + fmt::format("stored values: {}, state checksum: {:016x}\n", stored, hash);
}

namespace {

// The folder a replay runs in: the one asked for, which must be empty, or a new temporary one
// that goes when the replay ends.
struct ReplayFolder {
    std::string path;
    bool temporary = false;
    // runHeadless declares the folder before the runtime, so this runs once the runtime is gone.
    // The shared stores are reset first so that they are not left on files about to be deleted.
    ~ReplayFolder() {
        if (!temporary) return;
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Returns an empty text on success, otherwise the reason for refusing; the folder is filled in
// only on success.
std::string prepareReplayFolder(const RunOptions& options, ReplayFolder& folder) {
    std::error_code ec;
    if (!options.dataDir.empty()) {
        // A path that does not exist yet passes. If is_empty fails it returns false, so a folder
        // that cannot be read is refused.
        if (std::filesystem::exists(options.dataDir, ec) && !std::filesystem::is_empty(options.dataDir, ec))
            return "a replay starts from its own stores: " + options.dataDir + " is not empty";
        folder.path = options.dataDir;
        return {};
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "roadside-replay-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's, so the pattern has to be a
    // writable string ending in them.
    if (!mkdtemp(pattern.data())) return "no temporary folder for the replay";
    folder.path = pattern;
    folder.temporary = true;
    return {};
}

} // namespace

RunSummary runHeadless(const RunOptions& options) {
    RuntimeOptions ro;
    ro.headless = true;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.buildSettingsPath = options.buildSettingsPath;
    ro.recordAudioPath = options.recordAudioPath;

    RunSummary s;
    engine::InputReplay replay;
    ReplayFolder folder;
    const bool replaying = !options.replayPath.empty();
    if (replaying) {
        const std::string settingsPath =
            options.buildSettingsPath.empty() ? defaultBuildSettingsPath() : options.buildSettingsPath;
        if (!replay.open(options.replayPath, s.refused)) return s;
        // The version is read from the settings file because Application gets its version only in
        // the runtime's constructor. Checking it before preparing the folder means a refused
        // recording leaves no folder behind.
        s.refused = refusal(replay.header(), options.replayPath, platform::BuildSettings::load(settingsPath).version);
        if (s.refused.empty()) s.refused = prepareReplayFolder(options, folder);
        if (!s.refused.empty()) return s;
        const engine::RecordingHeader& h = replay.header();
        ro.dataDir = folder.path;
        ro.seed = h.seed;
        // The path has to be set before restoreStores, which opens both stores anew.
        engine::Application::setDataPath(folder.path);
        engine::Application::setScreenSize(h.screenWidth, h.screenHeight);
        restoreStores(h);
    }
    GameRuntime runtime(ro, nullptr);
    engine::Engine& engine = runtime.engine;
    if (replaying) runtime.input.setAccelerometerAvailable(replay.header().accelerometer);
    const int scene = replaying ? replay.header().scene : options.scene;
    // A negative scene keeps the loading scene the runtime has already asked for; 0 is a valid
    // index.
    if (scene >= 0) engine.scenes().loadScene(scene);
    std::optional<engine::InputRecorder> recorder;
    if (!options.recordPath.empty()) {
        // Made before the first step, so the header holds the stores as they stand when the frames
        // begin.
        recorder.emplace(engine, runtime.input, options.recordPath, recordingHeader(ro.seed, scene));
        if (!recorder->ok()) engine::Log::error({"The input recording cannot be written to ", options.recordPath});
    }

    std::vector<double> costs;
    // A negative frame count would turn into a huge size in the cast.
    costs.reserve(static_cast<std::size_t>(std::max(0, options.frames)));
    engine::RecordedFrame frame;
    // A replay ignores options.frames and leaves only through the break, at the recording's end or
    // on a read error.
    for (int i = 0; replaying || i < options.frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (!replaying) {
            engine.step();
        } else if (replay.next(frame)) {
            engine::replayFrame(engine, runtime.input, frame);
        } else {
            if (!replay.error().empty()) s.refused = options.replayPath + ": " + replay.error();
            break;
        }
        auto t1 = std::chrono::steady_clock::now();
        costs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }

    s.frames = static_cast<int>(costs.size());
    s.physicsSteps = engine.time().physicsSteps;
    if (!costs.empty()) {
        std::sort(costs.begin(), costs.end());
        // With 600 frames this is costs[300], and the p99 is costs[594], with five entries after
        // it.
        s.medianMs = costs[costs.size() / 2];
        s.p99Ms = costs[std::min(costs.size() - 1, costs.size() * 99 / 100)];
    }
    if (options.dumpState || replaying) s.state = finalState(engine);
    return s;
}

// The refused line is not part of this text, so the caller has to look at it separately.
std::string formatSummary(const RunSummary& s) {
    return fmt::format("frames: {}\nphysics steps: {}\nframe cost median: {:.3f} ms\nframe cost p99: {:.3f} ms\n",
                       s.frames, s.physicsSteps, s.medianMs, s.p99Ms) +
           s.state;
}

} // namespace app

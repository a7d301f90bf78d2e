#pragma once
// Runs the game without a window: null devices, a fixed frame time of 1/60 s, and a summary of
// frames, physics steps and frame cost at the end. It can record its input, or replay a
// recording (of a windowed run too) frame by frame with each frame's recorded length.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct RunOptions {
    int frames = 600;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string buildSettingsPath;
    // Build index to start in; -1 starts at the loading scene like a player.
    int scene = -1;
    // Append the final state (see RunSummary::state) to the summary.
    bool dumpState = false;
    // Not empty: record the sound to this WAV file.
    std::string recordAudioPath;
    // Not empty: record every input to this file.
    std::string recordPath;
    // Not empty: play this recording instead of running frames: its seed, screen, stores and
    // every frame, in a new temporary data folder (or in dataDir, which must then be empty);
    // the final state is always printed.
    std::string replayPath;
};

struct RunSummary {
    int frames = 0;
    std::int64_t physicsSteps = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    // With dumpState: the world pose of every body and character controller at the end, and a
    // checksum of the exact world positions of every object, so two runs can be compared.
    std::string state;
    // Not empty: the run did not start, and this line says why (a replay of another version).
    std::string refused;
};

RunSummary runHeadless(const RunOptions& options);

// The world pose of every body and character controller, the checksum over every object's
// pose, and the state checksum: the poses, the survival meters, every car's and canister's
// fuel, the odometer and both stores' contents.
std::string finalState(const engine::Engine& engine);
std::string formatSummary(const RunSummary& s);

} // namespace app

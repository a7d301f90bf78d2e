#pragma once
// Runs the game in a window: real GL, SDL input, the measured frame time, paced to
// Application::targetFrameRate(). Optionally captures one frame to a PNG and exits.
#include <cstdint>
#include <string>

namespace app {

struct WindowedOptions {
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    std::string dataDir;
    int screenshotFrame = 0;   // 1 or more: capture that frame to screenshotPath, then exit
    std::string screenshotPath;
    std::string buildSettingsPath;
    int scene = -1;            // build index to start in; -1: the loading scene
    std::string recordAudioPath; // not empty: the sound goes to this WAV file, not the speakers
    std::string recordPath;      // not empty: every input is recorded to this file
};

// The process exit code: 0 after a normal quit or a written capture, 1 when the window cannot be
// opened or the capture fails.
int runWindowed(const WindowedOptions& options);

} // namespace app

#pragma once
// What a recording of the game holds besides its input (engine/input/InputRecording): the
// build's version, the seed, the screen, the accelerometer and both stores' values at the start,
// so that a replay starts from where the recorded run started.
#include "engine/input/InputRecording.h"

#include <cstdint>
#include <string>

namespace app {

// The header of a recording of the run now starting (stores open, first frame not yet run).
engine::RecordingHeader recordingHeader(std::uint64_t seed, int scene);
// Empty when this build plays the recording, else the one line that says why not.
std::string refusal(const engine::RecordingHeader& header, const std::string& path, const std::string& buildVersion);
// Puts the recorded values into both stores of Application::dataPath() and saves them.
void restoreStores(const engine::RecordingHeader& header);

} // namespace app

// Makes the committed recording of a typical play (tests/app/data/typical-play.rsinput): the
// scripted player of TypicalPlay, headless at 1920x1080 with seed 1 from a new data folder,
// recorded through the game's own recorder. Run it again when the game's version changes:
//   record_typical_play tests/app/data/typical-play.rsinput
#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/Recording.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "tests/app/TypicalPlay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: record_typical_play OUT\n", stderr);
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "roadside-typical-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    engine::Log::setStderrEnabled(false);
    engine::Application::setScreenSize(1920, 1080);
    app::RuntimeOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.buildSettingsPath = ROADSIDE_BUILD_SETTINGS;
    bool played = false;
    long long frames = 0;
    {
        app::GameRuntime runtime(o, nullptr);
        engine::InputRecorder recorder(runtime.engine, runtime.input, argv[1], app::recordingHeader(o.seed, -1));
        testing_support::TypicalPlay play(runtime);
        played = play.run();
        frames = recorder.frames();
        std::printf("frames %lld, drove %.0f m and %.0f m%s%s\n", frames, play.firstDrive(), play.secondDrive(),
                    played ? "" : ", failed: ", play.failure().c_str());
        // The state the play ended in, which its replay must end in too.
        const std::string state = app::finalState(runtime.engine);
        std::fputs(state.substr(state.rfind("stored values")).c_str(), stdout);
    }
    std::filesystem::remove_all(dir);
    return played ? 0 : 1;
}

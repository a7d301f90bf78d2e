// Roadside: the windowed game, or the headless runner with --headless.
#include "app/Guarded.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedRunner.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <cstdio>

// Options are parsed into one set for each runner, and --headless picks which is used. A request
// refused here or by the headless runner ends with code 2 and its reason on stderr, which keeps
// stdout for the summary.
int main(int argc, char** argv) {
    CLI::App cli{"Roadside"};
    bool headless = false;
    app::RunOptions options;
    app::WindowedOptions windowed;
    // Frame number and path, both filled by the single --screenshot-after option.
    std::pair<int, std::string> screenshot{0, ""};
    cli.add_flag("--headless", headless, "Run without a window, null audio and video");
    cli.add_option("--frames", options.frames, "Frames to run (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Random seed");
    cli.add_option("--data-dir", options.dataDir, "Folder for stores, logs and screenshots");
    cli.add_option("--scene", options.scene, "Start in this scene (0 loading, 1 menu, 2 game)")->check(CLI::Range(0, 2));
    cli.add_flag("--dump-state", options.dumpState,
                 "Print the final poses of the bodies and a checksum of every object's pose (headless)");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Also log the debug lines (every frame's and every item's) to roadside.log");
    cli.add_option("--settings", options.buildSettingsPath, "Build settings file (default: next to the game)");
    cli.add_option("--record-audio", options.recordAudioPath,
                   "Write the game's sound to this WAV file instead of the speakers (at the game's clock)");
    cli.add_option("--record", options.recordPath,
                   "Record every input, with each frame's length, the seed and the stores, to this file");
    cli.add_option("--replay", options.replayPath,
                   "Play a recording headless at its recorded frame lengths and print the final state");
    cli.add_option("--width", windowed.width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", windowed.height, "Window height")->check(CLI::Range(64, 8192));
    // The handle is kept so that count() can later tell an option not given from one given with
    // frame 0.
    auto* shot = cli.add_option("--screenshot-after", screenshot, "Capture frame N to the PNG file PATH, then exit")
                     ->type_name("N PATH");
    // Returns from main on a parse error and also after --help, so nothing below runs in those
    // cases.
    CLI11_PARSE(cli, argc, argv);
    engine::Log::setDebugEnabled(verbose);

    // The value the lambda returns goes through runGuarded, whose own result becomes the exit
    // code.
    return app::runGuarded([&] {
        if (!headless && !options.replayPath.empty()) {
            std::fputs("roadside: --replay runs without a window: add --headless\n", stderr);
            return 2;
        }
        if (!headless) {
            // Only what both runners share is copied. --frames and --dump-state stay behind in
            // options and have no effect on a windowed run.
            windowed.seed = options.seed;
            windowed.dataDir = options.dataDir;
            windowed.scene = options.scene;
            windowed.buildSettingsPath = options.buildSettingsPath;
            windowed.recordAudioPath = options.recordAudioPath;
            windowed.recordPath = options.recordPath;
            if (shot->count() > 0) {
                // The option itself carries no range check, so 0 and negative frame numbers are
                // turned away here, before the window runs.
                if (screenshot.first < 1) {
                    std::fputs("roadside: --screenshot-after needs a frame number of 1 or more\n", stderr);
                    return 2;
                }
                windowed.screenshotFrame = screenshot.first;
                windowed.screenshotPath = screenshot.second;
            }
            return app::runWindowed(windowed);
        }
        app::RunSummary s = app::runHeadless(options);
        // Refused with no frame played: there is no run to sum up, so only the reason is printed.
        if (!s.refused.empty() && s.frames == 0) {
            std::fprintf(stderr, "roadside: %s\n", s.refused.c_str());
            return 2;
        }
        std::fputs(app::formatSummary(s).c_str(), stdout);
        // Refused after some frames were played: the summary above still goes out, then the
        // reason, and the exit code tells a script that the run did not count as a success.
        if (!s.refused.empty()) {
            std::fprintf(stderr, "roadside: %s\n", s.refused.c_str());
            return 2;
        }
        return 0;
    });
}

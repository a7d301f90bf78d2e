// Roadside: the windowed game, or the headless runner with --headless.
#include "app/HeadlessRunner.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Roadside"};
    bool headless = false;
    app::RunOptions options;
    cli.add_flag("--headless", headless, "Run without a window, null audio and video");
    cli.add_option("--frames", options.frames, "Frames to run (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Random seed");
    cli.add_option("--data-dir", options.dataDir, "Folder for stores, logs and screenshots");
    CLI11_PARSE(cli, argc, argv);

    if (!headless) {
        std::fprintf(stderr, "roadside: the windowed game is not built yet; run with --headless\n");
        return 2;
    }
    app::RunSummary s = app::runHeadless(options);
    std::fputs(app::formatSummary(s).c_str(), stdout);
    return 0;
}

// What the scripted play leaves in roadside.log: at the default level a few lines a maintainer
// reads, however many frames the play runs; with debug lines on, every frame's and every item's
// lines too, word for word.
#include "app/GameRuntime.h"
#include "app/ScriptedRun.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The lines of roadside.log after the whole scripted play (10,000 frames).
std::vector<std::string> logOfPlay(bool debugLines) {
    testing_support::TempDir dir;
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    engine::Application::setScreenSize(1280, 720);
    engine::Log::setStderrEnabled(false);
    engine::Log::setDebugEnabled(debugLines);
    {
        app::RuntimeOptions o;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        o.seed = 1;
        app::GameRuntime game(o, nullptr);
        app::ScriptedRun run(game, 1);
        while (run.step()) {
        }
    }
    engine::Log::setDebugEnabled(false);
    engine::Log::setStderrEnabled(true);
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    std::vector<std::string> lines;
    std::ifstream in(dir.file("roadside.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(ScriptedRunLogTest, TheDefaultLogIsAFewLinesAndDebugLinesBringBackEveryFramesAndItemsLines) {
    const std::vector<std::string> plain = logOfPlay(false), verbose = logOfPlay(true);
    // The play writes a few lines at the default level (the build settings it lacks, the new
    // install key, the car door it opens); every frame's or every item's line would make
    // hundreds (the spawner alone says more than 800 with debug lines on).
    EXPECT_LT(plain.size(), 20u);
    for (const std::string& line : plain) EXPECT_NE(line.rfind("D ", 0), 0u) << line;

    EXPECT_GT(verbose.size(), 300u);
    for (const char* line : {"D Poisk", "D <color=green>Find SpawnCar</color>", "D all used", "D Car"})
        EXPECT_GT(count(verbose, line), 0) << line;
    // Debug lines come in addition: every default line is still there (but the error naming
    // the missing build settings, whose temporary folder differs between the two plays).
    for (const std::string& line : plain) {
        if (line.rfind("E ", 0) == 0) continue;
        EXPECT_EQ(count(verbose, line), count(plain, line)) << line;
    }
}

} // namespace

// A failure nobody caught, at start-up or in the middle of play, ends the game with a failing
// status and one log line that says what it was.
#include "app/GameRuntime.h"
#include "app/Guarded.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Breaks the game loop a few frames into play.
struct Breaks : engine::Component {
    int framesLeft = 5;
    void update() override {
        // The count goes 4, 3, 2, 1, 0, so the fifth update throws. The test is for equality, so
        // later updates would count on below zero without throwing again.
        if (--framesLeft == 0) throw std::logic_error("a wheel came off its hub");
    }
};

// Reads the whole log again on each call and keeps the matching lines in file order. A log that
// can't be opened gives an empty vector, which the caller's size check reports as a failure.
std::vector<std::string> logLines(const testing_support::TempDir& dir, const std::string& containing) {
    std::ifstream in(dir.file("roadside.log"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(containing) != std::string::npos) out.push_back(line);
    return out;
}

} // namespace

TEST(Guarded, AnUncaughtFailureIsLoggedOnceAndEndsWithAFailingStatus) {
    struct Case {
        const char* name;
        std::function<int(const std::string& dataDir)> body;
        const char* message;
    } cases[] = {
        {"at start-up", [](const std::string&) -> int { throw std::runtime_error("no room for the sky"); },
         "no room for the sky"},
        {"not a std::exception", [](const std::string&) -> int { throw 42; }, "not a std::exception"},
        {"in the game loop",
         [](const std::string& dataDir) {
             app::RuntimeOptions o;
             o.dataDir = dataDir;
             o.buildSettingsPath = dataDir + "/none.toml";
             // A local of the body, so the throw destroys the game while unwinding, before it
             // reaches a handler outside the body.
             app::GameRuntime game(o, nullptr);
             engine::GameObject* breaks = game.engine.createObject("breaks");
             breaks->dontDestroyOnLoad(); // through the loading scene into the menu
             breaks->addComponent<Breaks>();
             // Far more frames than the five updates the throw needs; the return below is reached
             // only if no exception leaves step().
             for (int i = 0; i < 100; ++i) game.engine.step();
             return 0;
         },
         "a wheel came off its hub"},
    };
    engine::Log::setStderrEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        // Set here because the first two bodies ignore their folder and build no game, yet their
        // log line is looked for in it.
        engine::Application::setDataPath(dir.path());
        EXPECT_EQ(app::runGuarded([&] { return c.body(dir.path()); }), app::kUncaughtFailureStatus);
        const std::vector<std::string> lines = logLines(dir, "The game stopped on an error nothing handled");
        // Stops the test on a wrong count, since the next check reads the first line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    EXPECT_EQ(app::runGuarded([] { return 3; }), 3) << "a run that ends by itself keeps its status";
    engine::Application::setDataPath("");
    engine::Log::setStderrEnabled(true);
}

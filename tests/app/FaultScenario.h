#pragma once
// The store fault table's harness: a row's run of the real game, headless, over a data folder
// with one fault in it (tests/app/StoreFaultCases), in the child process the row runs in. Each
// row says what the fault is, what the game must say about it (each text in exactly one log line,
// unless marked "at least once") and what it must keep; where it needs one, a private tmpfs is
// mounted for its folder.
#include "app/GameRuntime.h"
#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameSettings;

namespace store_faults {

// One row's run: the data folder, the game started over it, every log line since the fault
// was made, and the failures found (empty when the row holds).
class Scenario {
public:
    Scenario(std::string dataDir, std::string buildSettings) : dir(std::move(dataDir)), settings(std::move(buildSettings)) {}
    ~Scenario() { stop(); }

    std::string file(const std::string& name) const { return dir + "/" + name; }

    void start();
    // Starts the game and runs it to the menu; false (and a failure) when it does not get there.
    bool startToMenu();
    void stop();
    engine::Engine& e() { return runtime->engine; }
    GameSettings* menu();

    int linesWith(const std::string& text) const;
    void expect(bool ok, const std::string& what) {
        if (!ok) failures += "  expected: " + what + "\n";
    }

    std::string dir;
    std::string settings;
    engine::LogCapture log;
    std::string failures;
    std::unique_ptr<app::GameRuntime> runtime;
};

// Plain: the test's own folder. ReadOnly: a tmpfs made read-only before the game starts.
// Small: a 1 MiB tmpfs. Tmpfs: a tmpfs that a row makes read-only while the game runs.
enum class Disk { Plain, ReadOnly, Small, Tmpfs };

struct Say {
    const char* text;
    bool exactlyOnce = true;
};

struct FaultCase {
    const char* name;
    const char* fault;
    Disk disk;
    std::function<void(Scenario&)> prepare;
    std::vector<Say> says;
    std::function<void(Scenario&)> keeps;
    bool analytics = false;
};

// Runs one row in this (child) process; returns its failures, "skip: why", or "" when it holds.
std::string runCase(const FaultCase& c, const std::string& dataDir, const std::string& buildSettings);

} // namespace store_faults

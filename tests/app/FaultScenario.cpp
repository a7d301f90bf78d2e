/*
 * Runs one row of the store fault table against the real game and gathers what failed as text.
 * runCase mounts the row's disk, lets prepare set the folder up, locks it where asked, clears the
 * log and only then calls keeps, so the lines checked afterwards do not include those of the
 * preparation. Failures pile up in the Scenario instead of ending the row, so one run reports them
 * together.
 */
#include "tests/app/FaultScenario.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameSettings.h"
#include "platform/secure_prefs/SecurePrefs.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store_faults {

void Scenario::start() {
    // Drops any earlier run and its shared stores first, so a second start within a row reads what
    // is on disk.
    stop();
    app::RuntimeOptions o;
    o.dataDir = dir;
    o.buildSettingsPath = settings;
    runtime = std::make_unique<app::GameRuntime>(o, nullptr);
}

bool Scenario::startToMenu() {
    start();
    const bool there = e().stepUntil([&] { return e().scenes().activeBuildIndex() == 1; }, 300);
    expect(there, "the menu loads");
    if (there) e().stepFrames(2);
    return there;
}

void Scenario::stop() {
    // The game is destroyed while the shared stores it uses still stand; only then are they reset.
    runtime.reset();
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
}

GameSettings* Scenario::menu() { return e().findObjectOfType<GameSettings>(); }

// Counts lines, not occurrences: a line holding the text twice counts once.
int Scenario::linesWith(const std::string& text) const {
    int n = 0;
    for (const auto& line : log.lines())
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

namespace {

// In this (child) process: a private mount namespace and a tmpfs at folder. Empty or why not.
std::string mountTmpfs(const std::string& folder, const char* options) {
    if (unshare(CLONE_NEWNS) != 0) return std::string("cannot make a mount namespace: ") + std::strerror(errno);
    // Without this, mounts made here could propagate back to the parent namespace where the root
    // mount is shared.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

// The game's log lines against the row's: each text said exactly once, or at least once.
void checkSays(Scenario& s, const std::vector<Say>& says) {
    for (const Say& say : says) {
        const int n = s.linesWith(say.text);
        if (say.exactlyOnce ? n != 1 : n < 1)
            s.failures += "  expected the game to say \"" + std::string(say.text) + "\" " +
                          (say.exactlyOnce ? "exactly once" : "at least once") + ", it did " + std::to_string(n) +
                          " times\n";
    }
}

} // namespace

std::string runCase(const FaultCase& c, const std::string& dataDir, const std::string& buildSettings) {
    if (c.disk != Disk::Plain) {
        const std::string why = mountTmpfs(dataDir, c.disk == Disk::Small ? "size=1m,mode=0700" : "size=16m,mode=0700");
        // Without root a read-only folder is still a folder without write permission.
        const bool chmodWillDo = (c.disk == Disk::ReadOnly || c.disk == Disk::Tmpfs) && geteuid() != 0;
        // A failed mount skips the row, except for ReadOnly and Tmpfs without root, where
        // permission bits can stand in. Small has no such way out, as its size limit comes from
        // the mount.
        if (!why.empty() && !chmodWillDo) return "skip: " + why;
    }
    Scenario s(dataDir, buildSettings);
    try {
        if (c.prepare) c.prepare(s);
        if (c.disk == Disk::ReadOnly) {
            // A file still open for writing would make the read-only remount fail as busy.
            s.stop();
            if (mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0 &&
                chmod(dataDir.c_str(), 0500) != 0)
                return std::string("skip: cannot make the folder read-only: ") + std::strerror(errno);
        }
        s.log.clear();
        c.keeps(s);
    } catch (const std::exception& e) {
        // The exception becomes one more failure, so the log is still checked and printed.
        s.expect(false, std::string("no exception, got: ") + e.what());
    }
    // Counted before the stop, so lines logged while the game closes do not count, though the
    // printed log may show them.
    checkSays(s, c.says);
    s.stop();
    if (!s.failures.empty()) {
        s.failures += "  the log (the first lines):\n";
        for (std::size_t i = 0; i < std::min<std::size_t>(s.log.lines().size(), 30); ++i)
            s.failures += "    " + s.log.lines()[i].text + "\n";
    }
    return s.failures;
}

} // namespace store_faults

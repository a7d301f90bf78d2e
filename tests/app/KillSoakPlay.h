#pragma once
// The kill soak's run in the child process: the real game headless over a chain's data folder,
// through the menu (a settings change, then Continue, Play or New game: the buttons tapped, New
// game's clicked), the game scene's first frames and restore, a drive with bursts of world saves
// (called, by the O key, by getting out of the car, by going back to the menu) and round again,
// until it is killed. It says each event and each write's start and end as a line on its pipe.
//
// World saves are stamped (tests/app/StampedWorld); settings write m sets the volume and the
// sensitivity to values of m.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace kill_soak {

float volumeOf(int m);
float sensitivityOf(int m);

// When a run is killed. A write (kind "world", "settings" or "reset") is hit from inside the
// child, by the counting VFS: the SIGKILL comes just before one of the write's file operations,
// the one a fraction of the way through as many as the last write made the same way, so it lands
// inside the write whatever the machine's speed (the parent reads the pipe too late for writes
// this short). Other kills come from the parent, a random delay after the target-th line of an
// event.
struct KillPlan {
    std::string after; // a write's kind, or an event line
    int target = 2;
    double fraction = 0.0;            // of the write's file operations
    std::chrono::microseconds delay{0}; // after the event
    bool isWrite() const { return after == "world" || after == "settings" || after == "reset"; }
};

// Seven kills in ten inside a write, the others a moment after a start, a menu, a scene load or a
// first frame.
KillPlan drawPlan(std::mt19937& rng);

// Plays over the folder, saying each event on fd, until killed (the plan's write kills from
// inside).
[[noreturn]] void playUntilKilled(const std::string& dir, std::uint64_t seed, int fd, const KillPlan& plan);

} // namespace kill_soak

#pragma once
// Room on a full disk. A store whose write fails for want of space asks here before it gives
// up: whatever holds data that may be dropped (the analytics outbox) registers a releaser, so
// that the game's own saves get the space first.
#include <functional>

namespace engine {

class DiskSpace {
public:
    // Frees what it can; true when it freed anything.
    using Releaser = std::function<bool()>;

    // Returns an id for removeReleaser.
    static int addReleaser(Releaser releaser);
    static void removeReleaser(int id);
    // Runs every releaser; true when any of them freed space.
    static bool release();
};

} // namespace engine

#pragma once
// The faults that keep the player's progress from the disk: a full disk, a read-only data
// folder, a store file that went away while the game ran. Each kind is said once while it
// lasts: one log line, and one notice for the player (the game's notice line takes it). A kind
// is over when every store that met it has saved again; it is said again when it returns.
#include <optional>
#include <string>

namespace engine {

enum class StoreFault { DiskFull, ReadOnlyFolder, StoreGone };

class StoreFaults {
public:
    // The store (or folder) `where` met the fault. The first to meet a kind that is not already
    // being said writes `line` to the log and leaves a notice for the player.
    static void report(StoreFault fault, const std::string& where, const std::string& line);
    // The store at `where` saved: the faults it met are over for it.
    static void cleared(const std::string& where);
    // The newest fault the player has not been shown, taken once.
    static std::optional<StoreFault> takeUnshown();
    // The localisation term of the fault's notice.
    static const char* term(StoreFault fault);
};

} // namespace engine

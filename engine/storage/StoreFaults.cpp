/*
 * Keeps one process-wide record, behind a mutex, of which stores are meeting which kind of save
 * fault. A report is logged and leaves a notice only when no other store is already in that kind.
 * cleared takes the store out of every kind, and a kind left empty is said afresh at its next
 * report.
 */
#include "engine/storage/StoreFaults.h"

#include "engine/core/Log.h"

#include <array>
#include <mutex>
#include <set>
#include <utility>

namespace engine {
namespace {

struct Faults {
    std::mutex mutex;
    // For each kind, the stores that met it and have not saved since.
    std::array<std::set<std::string>, 3> meeting;
    std::optional<StoreFault> unshown;
};

Faults& faults() {
    static Faults f;
    return f;
}

} // namespace

void StoreFaults::report(StoreFault fault, const std::string& where, const std::string& line) {
    Faults& f = faults();
    {
        std::lock_guard lock(f.mutex);
        std::set<std::string>& meeting = f.meeting[static_cast<std::size_t>(fault)];
        // Read before the insert, or the first store would find itself in the set and keep quiet.
        const bool said = !meeting.empty();
        meeting.insert(where);
        if (said) return;
        // There is one slot, so a newer kind replaces a notice nobody has taken yet.
        f.unshown = fault;
    }
    // Logged after the lock is released, so a slow write does not hold the mutex.
    Log::error(line);
}

void StoreFaults::cleared(const std::string& where) {
    Faults& f = faults();
    std::lock_guard lock(f.mutex);
    for (std::set<std::string>& meeting : f.meeting) meeting.erase(where);
}

std::optional<StoreFault> StoreFaults::takeUnshown() {
    Faults& f = faults();
    std::lock_guard lock(f.mutex);
    return std::exchange(f.unshown, std::nullopt);
}

const char* StoreFaults::term(StoreFault fault) {
    switch (fault) {
    case StoreFault::DiskFull: return "SaveFailedDiskFull";
    case StoreFault::ReadOnlyFolder: return "SaveFailedReadOnly";
    case StoreFault::StoreGone: return "SaveFailedStoreGone";
    }
    return "SaveFailedStoreGone";
}

} // namespace engine

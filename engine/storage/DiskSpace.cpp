/*
 * Keeps the registered callbacks in one process-wide map under ids that count up from 1 and are
 * not reused, and runs them in id order when space is wanted.
 */
#include "engine/storage/DiskSpace.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Releasers {
    std::map<int, DiskSpace::Releaser> byId;
    int nextId = 1;
};

Releasers& releasers() {
    static Releasers r;
    return r;
}

} // namespace

int DiskSpace::addReleaser(Releaser releaser) {
    Releasers& r = releasers();
    const int id = r.nextId++;
    r.byId.emplace(id, std::move(releaser));
    return id;
}

void DiskSpace::removeReleaser(int id) { releasers().byId.erase(id); }

bool DiskSpace::release() {
    // A copy: a releaser may remove itself.
    std::vector<Releaser> all;
    for (auto& [id, releaser] : releasers().byId) all.push_back(releaser);
    bool freed = false;
    // The call stands left of ||, so a releaser still runs after an earlier one has freed
    // something.
    for (auto& releaser : all) freed = releaser() || freed;
    return freed;
}

} // namespace engine

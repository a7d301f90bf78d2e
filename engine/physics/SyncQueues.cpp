/*
 * Keeps the worklists of the next physics sync: push lists a record once and sets its flag, and a
 * take call copies the list into a reused batch, sorts it by serial and clears the flags. Records
 * are held as plain pointers, so forget has to run before one dies.
 */
#include "engine/physics/SyncQueues.h"

#include "engine/physics/EraseOne.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// Room for a busy road from the start: lists that only grow in the first relocations.
constexpr std::size_t kRoom = 256;

template <class R>
const std::vector<R*>& takeSorted(std::vector<R*>& queue, std::vector<R*>& batch, bool R::*flag) {
    // A copy, so that a record reported again while the batch is walked lands in the emptied queue
    // and not in the vector being walked.
    batch.assign(queue.begin(), queue.end());
    queue.clear();
    std::sort(batch.begin(), batch.end(), [](const R* a, const R* b) { return a->serial < b->serial; });
    for (R* r : batch) r->*flag = false;
    return batch;
}

template <class R>
void drop(std::vector<R*>& queue, R& r, bool R::*flag) {
    // The flag spares the search when the record is not listed.
    if (r.*flag) eraseOne(queue, &r);
    r.*flag = false;
}

} // namespace

SyncQueues::SyncQueues() {
    triggerBodies.reserve(kRoom);
    retired_.reserve(kRoom);
}

SyncQueues::~SyncQueues() = default;

void SyncQueues::rebuild(BodyRecord& b) {
    b.compoundDirty = true;
    push(rebuild_, b, &BodyRecord::rebuildQueued);
}

void SyncQueues::forget(ColliderRecord& c) {
    drop(structure_, c, &ColliderRecord::structureQueued);
    drop(pose_, c, &ColliderRecord::poseQueued);
}

void SyncQueues::forget(BodyRecord& b) {
    drop(body_, b, &BodyRecord::syncQueued);
    drop(rebuild_, b, &BodyRecord::rebuildQueued);
    // triggerBodies has no flag, so it is searched each time.
    eraseOne(triggerBodies, &b);
}

const std::vector<ColliderRecord*>& SyncQueues::takeStructure() {
    return takeSorted(structure_, colliderBatch_, &ColliderRecord::structureQueued);
}

const std::vector<ColliderRecord*>& SyncQueues::takePoses() { return takeSorted(pose_, poseBatch_, &ColliderRecord::poseQueued); }

const std::vector<BodyRecord*>& SyncQueues::takeRebuilds() { return takeSorted(rebuild_, bodyBatch_, &BodyRecord::rebuildQueued); }

void SyncQueues::retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) retired_.push_back(std::move(shape));
}

void SyncQueues::dropRetired() { retired_.clear(); }

} // namespace engine

#pragma once
// What the next sync has to bring up to date, as lists of records. A record is in a list
// exactly while its flag says so (structureQueued, poseQueued, syncQueued, rebuildQueued), so
// queueing twice is free. The lists keep the order things were reported in; each batch is
// taken sorted by the order the components joined (serial), which keeps runs repeatable.
#include "engine/physics/BodyRecord.h"
#include "engine/physics/ColliderRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;

namespace engine {

class SyncQueues {
public:
    SyncQueues();
    ~SyncQueues();

    std::uint64_t nextSerial() { return ++serials_; }

    // Owner, shape or own object; moved or relayered; flags, pose or layer.
    void structure(ColliderRecord& c) { push(structure_, c, &ColliderRecord::structureQueued); }
    void pose(ColliderRecord& c) { push(pose_, c, &ColliderRecord::poseQueued); }
    void body(BodyRecord& b) { push(body_, b, &BodyRecord::syncQueued); }
    void rebuild(BodyRecord& b);       // compound (marks it dirty)
    // Out of every list, for a record leaving play.
    void forget(ColliderRecord& c);
    void forget(BodyRecord& b);

    bool structureWaits() const { return !structure_.empty() || !rebuild_.empty(); }
    // The queued work in join order; the list is emptied and its flags cleared.
    const std::vector<ColliderRecord*>& takeStructure();
    const std::vector<ColliderRecord*>& takePoses();
    const std::vector<BodyRecord*>& takeRebuilds();
    // Queued bodies leave their list (and flags) through visit, in the order reported.
    template <class F>
    void drainBodies(F&& visit) {
        for (BodyRecord* b : body_) {
            b->syncQueued = false;
            visit(b);
        }
        body_.clear();
    }
    const std::vector<ColliderRecord*>& queuedPoses() const { return pose_; }

    // A shape a compound may still point at is kept until the end of the sync.
    void retire(std::unique_ptr<btCollisionShape> shape);
    void dropRetired();

    // Bodies with attached triggers: placed every sync.
    std::vector<BodyRecord*> triggerBodies;

private:
    template <class R>
    static void push(std::vector<R*>& queue, R& r, bool R::*flag) {
        if (r.*flag) return;
        r.*flag = true;
        queue.push_back(&r);
    }

    std::uint64_t serials_ = 0;
    std::vector<ColliderRecord*> structure_;
    std::vector<ColliderRecord*> pose_;
    std::vector<BodyRecord*> body_;
    std::vector<BodyRecord*> rebuild_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;
    // Reused batches: copied, not swapped, so no list gives up its room.
    std::vector<ColliderRecord*> colliderBatch_;
    std::vector<ColliderRecord*> poseBatch_;
    std::vector<BodyRecord*> bodyBatch_;
};

} // namespace engine

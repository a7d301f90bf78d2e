#pragma once
// Rebuilds bodies whose colliders changed: sorts each body's colliders into solids and attached
// triggers, takes their poses relative to the body, computes the mass properties
// (MassProperties) and gives the Bullet body its shape: the one solid's own when it is convex
// and centred, otherwise a compound of them all.
#include <vector>

namespace engine {

class BodyPlacement;
struct BodyRecord;
struct MassPart;
class SyncQueues;

class CompoundBuild {
public:
    CompoundBuild(SyncQueues& queues, BodyPlacement& placement);
    ~CompoundBuild();

    // The queued rebuilds, in the order the bodies joined.
    void rebuildQueued();

private:
    void sortMembers(BodyRecord& b);
    void rebuild(BodyRecord& b);
    void takeLocalPoses(BodyRecord& b);
    void computeMass(BodyRecord& b);
    void buildShape(BodyRecord& b);

    SyncQueues& queues_;
    BodyPlacement& placement_;
    std::vector<MassPart> parts_; // reused by every rebuild
};

} // namespace engine

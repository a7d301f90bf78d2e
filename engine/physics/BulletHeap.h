#pragma once
// Bullet's heap: every allocation Bullet makes comes here (btAlignedAllocSetCustomAligned) and is
// counted. Blocks of up to 64 KiB come from free lists by size class, so the bodies, shapes,
// broadphase nodes and contact manifolds that come and go as the road is repopulated reuse the
// blocks of those that went: once the scene has held its largest number of each, Bullet asks
// the system heap for nothing. Freed blocks are kept for the life of the process.
namespace engine {

class BulletHeap {
public:
    // Routes Bullet's allocations here (once per process; the physics world calls it before it
    // makes any Bullet object). A block Bullet's own allocator made before is freed as it would.
    static void install();

    // Bullet's allocations since install, and those of them the system heap served (a new run of
    // blocks for a size class, or a block too large for the classes).
    static long long allocations();
    static long long systemAllocations();
};

} // namespace engine

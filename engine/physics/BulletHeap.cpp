#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// A pooled block is a 16-byte header (its size class) and the block; blocks of a class are cut
// from runs of about 64 KiB.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kRunBytes = 64 * 1024;
constexpr int kFineClasses = 16;           // 16 to 256 bytes in steps of 16
constexpr int kClasses = kFineClasses + 8; // then 512 bytes to 64 KiB, doubling

std::size_t classBytes(int k) {
    return k < kFineClasses ? static_cast<std::size_t>(k + 1) * 16 : std::size_t{256} << (k - kFineClasses + 1);
}

// -1: too large for the classes.
int classOf(std::size_t size) {
    if (size <= 256) return size == 0 ? 0 : static_cast<int>((size + 15) / 16) - 1;
    int k = kFineClasses;
    while (k < kClasses && classBytes(k) < size) ++k;
    return k < kClasses ? k : -1;
}

struct Run {
    std::uintptr_t lo, hi;
};

struct Heap {
    std::mutex mutex;
    void* free[kClasses] = {}; // each free block holds the next one
    std::vector<Run> runs;     // sorted by address
    std::atomic<long long> allocations{0}, systemAllocations{0};

    bool pooled(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        auto it = std::upper_bound(runs.begin(), runs.end(), a, [](std::uintptr_t x, const Run& r) { return x < r.lo; });
        return it != runs.begin() && a < std::prev(it)->hi;
    }

    bool addRun(int k) {
        const std::size_t block = kHeader + classBytes(k);
        const std::size_t count = std::max<std::size_t>(1, kRunBytes / block);
        auto* run = static_cast<unsigned char*>(std::aligned_alloc(kHeader, block * count));
        if (!run) return false;
        systemAllocations.fetch_add(1, std::memory_order_relaxed);
        const Run r{reinterpret_cast<std::uintptr_t>(run), reinterpret_cast<std::uintptr_t>(run + block * count)};
        runs.insert(std::upper_bound(runs.begin(), runs.end(), r, [](const Run& x, const Run& y) { return x.lo < y.lo; }), r);
        for (std::size_t i = count; i-- > 0;) {
            unsigned char* header = run + i * block;
            std::memcpy(header, &k, sizeof k);
            void* p = header + kHeader;
            std::memcpy(p, &free[k], sizeof(void*));
            free[k] = p;
        }
        return true;
    }
};

// Never destroyed: Bullet objects of static lifetime may be freed after the others.
Heap& heap() {
    static Heap* h = new Heap;
    return *h;
}

// Blocks too large for the classes, or more strictly aligned, are laid out as Bullet's own
// allocator lays them out: the start of the allocation just before the block.
void* systemBlock(std::size_t size, std::size_t alignment) {
    heap().systemAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* real = static_cast<unsigned char*>(std::malloc(size + sizeof(void*) + alignment - 1));
    if (!real) return nullptr;
    auto at = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    at = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    auto* p = reinterpret_cast<void*>(at);
    std::memcpy(static_cast<unsigned char*>(p) - sizeof(void*), &real, sizeof real);
    std::memset(p, 0, size);
    return p;
}

void* allocate(std::size_t size, int alignment) {
    Heap& h = heap();
    h.allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : kHeader;
    const int k = classOf(size);
    if (k < 0 || align > kHeader) return systemBlock(size, std::max(align, alignof(std::max_align_t)));
    void* p = nullptr;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        if (!h.free[k] && !h.addRun(k)) return nullptr;
        p = h.free[k];
        std::memcpy(&h.free[k], p, sizeof(void*));
    }
    // Zeroed, as Bullet's own allocator gives its blocks.
    std::memset(p, 0, size);
    return p;
}

void release(void* p) {
    if (!p) return;
    Heap& h = heap();
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        if (h.pooled(p)) {
            int k = 0;
            std::memcpy(&k, static_cast<unsigned char*>(p) - kHeader, sizeof k);
            std::memcpy(p, &h.free[k], sizeof(void*));
            h.free[k] = p;
            return;
        }
    }
    void* real = nullptr;
    std::memcpy(&real, static_cast<unsigned char*>(p) - sizeof(void*), sizeof real);
    std::free(real);
}

} // namespace

void BulletHeap::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        heap();
        btAlignedAllocSetCustomAligned(allocate, release);
    });
}

long long BulletHeap::allocations() { return heap().allocations.load(std::memory_order_relaxed); }

long long BulletHeap::systemAllocations() { return heap().systemAllocations.load(std::memory_order_relaxed); }

} // namespace engine

#pragma once
// Heap calls counted by replacing the C allocator's entry points (malloc, calloc, realloc,
// posix_memalign, aligned_alloc, memalign, valloc, pvalloc) for the whole process, so operator
// new, the C libraries and Bullet's own allocator are all seen. Link AllocationCount.cpp into the
// bench program. Calls on the main thread are told apart by who made them: ours (our code and the
// libraries it calls) or the GL driver's (a call with the driver's code nearest to it on the
// stack: Mesa, its compiler, the GL dispatch).
#include <atomic>

namespace bench {

// The main thread's heap calls made by our code since the program started.
extern std::atomic<long long> allocations;
// The main thread's heap calls made inside the GL driver.
extern std::atomic<long long> driverAllocations;
// Heap calls on every other thread (the driver's rasteriser threads, the audio mixer).
extern std::atomic<long long> otherThreadAllocations;
// While set, every heap call on the main thread prints its call stack to stderr (addresses for
// addr2line).
extern std::atomic<bool> traceAllocations;

} // namespace bench

#pragma once
// Heap allocations counted by a replaced operator new, for the benches that report allocations
// per frame. Link AllocationCount.cpp into the bench program.
#include <atomic>

namespace bench {

// Every operator new since the start of the program.
extern std::atomic<long long> allocations;
// While set, every allocation prints its call stack to stderr (addresses for addr2line).
extern std::atomic<bool> traceAllocations;

} // namespace bench

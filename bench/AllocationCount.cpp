/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count each request and, while tracing is on, print its call stack.
 */
#include "bench/AllocationCount.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace bench {

std::atomic<long long> allocations{0};
std::atomic<bool> traceAllocations{false};

namespace {

// Stops an allocation made during a trace from starting another trace without end; being per
// thread, it leaves other threads' traces alone.
thread_local bool t_inTrace = false;

// Works from stack buffers and writes straight to descriptor 2, keeping its own heap use down; at
// most 24 frames are shown.
void traceAllocation(std::size_t size) {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    char line[64];
    int len = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

} // namespace
} // namespace bench

// GCC takes the free of a pointer from the replaced operator new for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::traceAllocations.load(std::memory_order_relaxed)) bench::traceAllocation(size);
    // malloc(0) may return null, so a zero size asks for one byte and null can only mean failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

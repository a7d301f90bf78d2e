#include "bench/AllocationCount.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

// glibc's own allocator under the replaced entry points.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace bench {

std::atomic<long long> allocations{0};
std::atomic<long long> driverAllocations{0};
std::atomic<long long> otherThreadAllocations{0};
std::atomic<bool> traceAllocations{false};

namespace {

// Constant-initialised, so reading them costs no call and allocates nothing.
thread_local bool t_main = false;
thread_local bool t_busy = false; // in the counter's own work: its heap calls go uncounted

__attribute__((constructor)) void markMainThread() { t_main = true; }

// Whose code an instruction address lies in, from the loaded objects' executable segments.
enum class Code : unsigned char { Program, Driver, Library };

struct Range {
    std::uintptr_t lo, hi;
    Code code;
};

constexpr int kMaxRanges = 2048;
Range g_ranges[kMaxRanges];
int g_rangeCount = 0;
unsigned long long g_adds = 0, g_subs = 0;

// The GL driver's objects: Mesa (its GL and EGL libraries, the gallium drivers), the LLVM it
// compiles shaders with, the GL dispatch libraries and the function loader.
bool isDriver(const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    static const char* const kNames[] = {"libGL", "libEGL", "libglapi", "libgallium", "_dri.so", "libLLVM", "libgbm",
                                         "libdrm", "libepoxy"};
    for (const char* n : kNames)
        if (std::strstr(base, n)) return true;
    return false;
}

int addObject(dl_phdr_info* info, std::size_t, void* index) {
    const bool program = (*static_cast<int*>(index))++ == 0;
    const Code code = program ? Code::Program : (info->dlpi_name && isDriver(info->dlpi_name)) ? Code::Driver : Code::Library;
    for (int i = 0; i < info->dlpi_phnum && g_rangeCount < kMaxRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
        g_ranges[g_rangeCount++] = {lo, lo + ph.p_memsz, code};
    }
    return 0;
}

int readLoadCounts(dl_phdr_info* info, std::size_t, void* counts) {
    auto* c = static_cast<unsigned long long*>(counts);
    c[0] = info->dlpi_adds;
    c[1] = info->dlpi_subs;
    return 1; // the first object carries the counts
}

// Reads the objects again when one was loaded or unloaded since the last look.
void refreshRanges() {
    unsigned long long counts[2] = {0, 0};
    dl_iterate_phdr(readLoadCounts, counts);
    if (g_rangeCount > 0 && counts[0] == g_adds && counts[1] == g_subs) return;
    g_adds = counts[0];
    g_subs = counts[1];
    g_rangeCount = 0;
    int index = 0;
    dl_iterate_phdr(addObject, &index);
}

// Code::Library for an address in no object (the driver's compiled shaders) as well. Runs of
// calls come from one object: its range is looked at first.
Code codeAt(std::uintptr_t ip) {
    static int last = 0;
    if (last < g_rangeCount && ip >= g_ranges[last].lo && ip < g_ranges[last].hi) return g_ranges[last].code;
    for (int i = 0; i < g_rangeCount; ++i)
        if (ip >= g_ranges[i].lo && ip < g_ranges[i].hi) {
            last = i;
            return g_ranges[i].code;
        }
    return Code::Library;
}

struct Walk {
    std::uintptr_t caller; // the return address of the heap call
    bool reached = false;
    Code code = Code::Program;
    int frames = 0;
};

// From the heap call's caller up the stack, the first frame in our program or in the driver
// decides; the C and C++ runtimes and other libraries in between (operator new, Bullet's
// allocator, the XML reader Mesa uses) pass it on.
_Unwind_Reason_Code visitFrame(_Unwind_Context* context, void* arg) {
    Walk& w = *static_cast<Walk*>(arg);
    if (++w.frames > 64) return _URC_END_OF_STACK;
    const std::uintptr_t ip = _Unwind_GetIP(context);
    if (!w.reached) {
        w.reached = ip == w.caller;
        if (!w.reached) return _URC_NO_REASON;
    }
    const Code c = codeAt(ip);
    if (c == Code::Library) return _URC_NO_REASON;
    w.code = c;
    return _URC_END_OF_STACK;
}

__attribute__((noinline)) bool fromDriver(std::uintptr_t caller) {
    refreshRanges();
    // Most calls come straight from the driver or from our program: no walk needed.
    if (const Code c = codeAt(caller); c != Code::Library) return c == Code::Driver;
    Walk w;
    w.caller = caller;
    _Unwind_Backtrace(visitFrame, &w);
    return w.code == Code::Driver;
}

void printStack(std::size_t size, bool driver) {
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[80];
    const int len = std::snprintf(line, sizeof line, "%sallocation of %zu bytes:\n", driver ? "GL driver " : "", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, 2);
}

// Counts one heap call of the given size made from the given return address.
void count(std::size_t size, std::uintptr_t caller) {
    if (t_busy) return;
    if (!t_main) {
        otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    t_busy = true;
    const bool driver = fromDriver(caller);
    (driver ? driverAllocations : allocations).fetch_add(1, std::memory_order_relaxed);
    if (traceAllocations.load(std::memory_order_relaxed)) printStack(size, driver);
    t_busy = false;
}

bool validAlignment(std::size_t alignment) { return alignment != 0 && (alignment & (alignment - 1)) == 0; }

#define BENCH_CALLER reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))

} // namespace
} // namespace bench

extern "C" {

void* malloc(std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) noexcept {
    bench::count(n * size, BENCH_CALLER);
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    return __libc_realloc(p, size);
}

void free(void* p) noexcept { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    if (!bench::validAlignment(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    if (!bench::validAlignment(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    bench::count(size, BENCH_CALLER);
    return __libc_pvalloc(size);
}

} // extern "C"

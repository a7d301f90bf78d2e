/*
 * Installs a seccomp filter and a SIGSYS handler that work as a pair. The filter stops a chosen
 * call before the kernel runs it, the handler adds it to a counter by kind, then issues it through
 * a small assembly routine and hands the result back in the saved registers. The filter recognises
 * that routine by its address, which keeps the handler from trapping itself. On other
 * architectures countSyscalls reports false and the counters stay at zero.
 */
#include "bench/SyscallCount.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iterator>

#if defined(__x86_64__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>

// The one instruction the filter lets every call through from: the handler's.
extern "C" long bench_raw_syscall(long nr, long a, long b, long c, long d, long e, long f);
// The address just after the syscall instruction, which is what seccomp reports as the instruction
// pointer.
extern "C" char bench_raw_syscall_return[];
// Shifts the C arguments into the kernel's registers, each read before it is overwritten. The
// kernel takes its fourth argument in r10, and the seventh C argument lies on the stack above the
// return address.
asm(R"(
    .text
    .globl bench_raw_syscall
    .type bench_raw_syscall, @function
bench_raw_syscall:
    mov %rdi, %rax
    mov %rsi, %rdi
    mov %rdx, %rsi
    mov %rcx, %rdx
    mov %r8, %r10
    mov %r9, %r8
    mov 8(%rsp), %r9
    syscall
    .globl bench_raw_syscall_return
bench_raw_syscall_return:
    ret
    .size bench_raw_syscall, .-bench_raw_syscall
)");
#endif

namespace bench {

// Indexed by SyscallKind, so the order must follow the enum.
const char* const kSyscallNames[kSyscallKinds] = {"brk", "mmap", "munmap", "mremap", "madvise", "futex waits", "futex wakes"};

namespace {

std::atomic<long long> g_counts[kSyscallKinds];
// Threads started later inherit the filter but not this flag: their calls are trapped and carried
// out, yet not counted.
thread_local bool t_counted = false;

#if defined(__x86_64__)
constexpr int kTrapped[] = {SYS_brk, SYS_mmap, SYS_munmap, SYS_mremap, SYS_madvise, SYS_futex};

// Any number without a case is read as a futex call, so an addition to kTrapped needs a case here.
// The mask strips the flag bits, so a private FUTEX_WAIT still counts as a wait.
SyscallKind kindOf(long nr, long futexOp) {
    switch (nr) {
    case SYS_brk: return kBrk;
    case SYS_mmap: return kMmap;
    case SYS_munmap: return kMunmap;
    case SYS_mremap: return kMremap;
    case SYS_madvise: return kMadvise;
    default: break;
    }
    switch (futexOp & FUTEX_CMD_MASK) {
    case FUTEX_WAIT:
    case FUTEX_WAIT_BITSET:
    case FUTEX_LOCK_PI:
    case FUTEX_LOCK_PI2:
    case FUTEX_WAIT_REQUEUE_PI: return kFutexWait;
    default: return kFutexWake;
    }
}

void onTrap(int, siginfo_t* info, void* context) {
    greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const long nr = info->si_syscall;
    if (t_counted) g_counts[kindOf(nr, r[REG_RSI])].fetch_add(1, std::memory_order_relaxed);
    // The raw result, negative error codes included, goes into the saved RAX, where the
    // interrupted code finds it as if its own call had returned.
    r[REG_RAX] = bench_raw_syscall(nr, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10], r[REG_R8], r[REG_R9]);
}
#endif

} // namespace

bool countSyscalls() {
#if defined(__x86_64__)
    struct sigaction action {};
    action.sa_sigaction = onTrap;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // The handler must be in place before the filter, because an unhandled SIGSYS ends the
    // process.
    if (sigaction(SIGSYS, &action, nullptr) != 0) return false;

    const auto ip = reinterpret_cast<std::uintptr_t>(bench_raw_syscall_return);
    constexpr auto kinds = static_cast<unsigned char>(std::size(kTrapped));
    sock_filter program[11 + kinds];
    std::size_t n = 0;
    auto stmt = [&](unsigned short code, std::uint32_t k) { program[n++] = BPF_STMT(code, k); };
    auto jumpIf = [&](std::uint32_t k, unsigned char yes, unsigned char no) {
        program[n++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, k, yes, no);
    };
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    jumpIf(AUDIT_ARCH_X86_64, 1, 0);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    // The handler's own calls go through.
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, instruction_pointer));
    // BPF compares 32 bits at a time, so the address is checked in halves, low half first. A
    // mismatch in either skips to the load of the call number.
    jumpIf(static_cast<std::uint32_t>(ip), 0, 3);
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, instruction_pointer) + 4);
    jumpIf(static_cast<std::uint32_t>(ip >> 32), 0, 1);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    // A match jumps over the remaining tests and the ALLOW onto TRAP: with six kinds the first
    // skips 6 instructions, the last 1.
    for (unsigned char i = 0; i < kinds; ++i) jumpIf(static_cast<std::uint32_t>(kTrapped[i]), static_cast<unsigned char>(kinds - i), 0);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_TRAP);
    sock_fprog prog{static_cast<unsigned short>(n), program};
    // Without this the kernel refuses a filter from an unprivileged process.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    // Set before the filter goes live so that no trapped call slips by uncounted, and taken back
    // if the install fails.
    t_counted = true;
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0) {
        t_counted = false;
        return false;
    }
    return true;
#else
    return false;
#endif
}

long long syscallCount(SyscallKind kind) { return g_counts[kind].load(std::memory_order_relaxed); }

} // namespace bench

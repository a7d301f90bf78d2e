#pragma once
// The main thread's memory and futex system calls, counted without a tracer: a seccomp filter
// traps them (SIGSYS), and the handler counts each and makes it in the thread's place from an
// instruction the filter lets through. glibc's allocator moving the heap's end (brk), mapping and
// unmapping, and every futex wait and wake are seen, from any library, also the calls libc makes
// inside itself. Link SyscallCount.cpp into the bench program; x86-64 Linux only.
namespace bench {

enum SyscallKind { kBrk, kMmap, kMunmap, kMremap, kMadvise, kFutexWait, kFutexWake, kSyscallKinds };
extern const char* const kSyscallNames[kSyscallKinds];

// From now on traps these calls of the calling thread and of the threads it starts, and counts
// the calling thread's own. False where the kernel refuses the filter; then nothing is counted.
// The filter stays for the life of the process (so call it in a process that runs no other
// program).
bool countSyscalls();

// The counting thread's calls of a kind since countSyscalls.
long long syscallCount(SyscallKind kind);

} // namespace bench

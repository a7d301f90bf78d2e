/*
 * Supplies the memory, ownership and suspension of routine coroutines. Frames are drawn from and
 * returned to a locked pool shared by all routines. A Routine owns its frame until release() hands
 * it to the scheduler. Each wait then reaches the scheduler through the record in the promise, so
 * that record must be set before the frame is first resumed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace engine {
namespace {

// Freed routine frames by size class (64-byte steps up to 2 KiB; larger ones are not kept).
// Never destroyed, so a frame freed during exit still finds it.
struct FramePool {
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 32;
    std::mutex mutex;
    std::array<std::vector<void*>, kClasses> free;
};

FramePool& framePool() {
    static FramePool& pool = *new FramePool;
    return pool;
}

// Rounds up: 64 bytes give class 1, 65 give class 2. The largest pooled class is 31, or 1984
// bytes.
std::size_t sizeClass(std::size_t size) { return (size + FramePool::kStep - 1) / FramePool::kStep; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c >= FramePool::kClasses) return ::operator new(size);
    FramePool& pool = framePool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.free[c].empty()) {
            void* frame = pool.free[c].back();
            pool.free[c].pop_back();
            return frame;
        }
    }
    // Allocates the whole class size, not the requested one, so that a kept frame fits any later
    // request of its class: 100 bytes take 128.
    return ::operator new(c * FramePool::kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = sizeClass(size);
    if (c >= FramePool::kClasses) return ::operator delete(frame);
    FramePool& pool = framePool();
    // The list can need memory to grow, and nothing may be thrown from here, so on failure the
    // frame is simply freed.
    std::lock_guard lock(pool.mutex);
    try {
        pool.free[c].push_back(frame);
    } catch (const std::bad_alloc&) {
        ::operator delete(frame);
    }
}

void Routine::promise_type::unhandled_exception() {
    // A routine never throws into the frame loop: log and let it end.
    try {
        // Rethrows the exception being handled, only to learn its type. Returning normally takes
        // the coroutine to its final suspend point, where the scheduler sees it as done.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::error("Routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far has no other owner, so it must go before the handle is
        // overwritten.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning void means the coroutine always suspends, and control goes back to whoever resumed it.
void NextFrame::await_suspend(Routine::Handle h) {
    auto* r = h.promise().record;
    r->scheduler->suspend(r, WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) {
    auto* r = h.promise().record;
    r->scheduler->suspend(r, WaitKind::EndOfFrame);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) {
    auto* r = h.promise().record;
    r->scheduler->suspend(r, WaitKind::PhysicsStep);
}
void WaitSeconds::await_suspend(Routine::Handle h) {
    auto* r = h.promise().record;
    r->scheduler->suspend(r, WaitKind::Seconds, seconds);
}

} // namespace engine

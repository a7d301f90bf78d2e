#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits one of the four waits. Start it with Component::startRoutine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool of freed ones, so starting a routine allocates nothing once
        // as many have run at once before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, Seconds };

// Identifies a started routine for stopRoutine; 0 means none.
using RoutineHandle = std::uint64_t;

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
// Resumes after this frame is rendered.
struct EndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
// Resumes after the next physics step.
struct NextPhysicsStep : WaitBase {
    void await_suspend(Routine::Handle h);
};
// Resumes in the first frame whose game time is at least now + seconds (stands still at time scale 0).
struct WaitSeconds : WaitBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h);
};

} // namespace engine

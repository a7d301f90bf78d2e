#pragma once
// Keeps every running routine and resumes each in the phase its wait names.
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

struct RoutineRecord {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle handle = nullptr;
    Component* owner = nullptr;
    RoutineHandle id = 0;
    WaitKind wait = WaitKind::None;
    std::uint64_t waitPhase = 0;
    std::int64_t waitFrame = 0;
    std::int64_t wakeTick = 0;
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle id);
    void stopAll(const Component* owner);
    void stopEverything();

    // frame: the current frame number; now: game time in nanoseconds.
    void setClock(std::int64_t frame, std::int64_t nowTick) {
        frame_ = frame;
        now_ = nowTick;
    }
    void runFramePhase();       // next-frame and game-seconds waits
    void runEndOfFramePhase();
    void runPhysicsPhase();
    // Frees finished routines; call outside any phase.
    void compact();

    std::size_t activeCount() const;

    // Used by the waits.
    void suspend(RoutineRecord* r, WaitKind kind, double seconds = 0.0);

private:
    void resume(RoutineRecord* r);
    void finish(RoutineRecord* r);
    template <class Ready>
    void runPhase(WaitKind kind, Ready ready);

    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::vector<std::unique_ptr<RoutineRecord>> spare_;
    RoutineHandle nextId_ = 1;
    std::uint64_t phase_ = 1;
    std::int64_t frame_ = 0;
    std::int64_t now_ = 0;
};

} // namespace engine

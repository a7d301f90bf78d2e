#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine never throws into the frame loop: log and let it end.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::error("Routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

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

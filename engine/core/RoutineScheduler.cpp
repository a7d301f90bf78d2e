/*
 * Runs routines from their start to the destruction of their frames. start() runs a routine at
 * once up to its first wait; suspend() notes what it waits for, and the phase runs resume it when
 * that is due. Stopping or ending goes through finish(), and compact() later recycles the records.
 * The clock must be set before the frame phase, since waits compare against it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Coroutine handles do not free their frames, so each must be destroyed explicitly.
RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    std::unique_ptr<RoutineRecord> rec;
    if (spare_.empty()) {
        rec = std::make_unique<RoutineRecord>();
    } else {
        rec = std::move(spare_.back());
        spare_.pop_back();
        *rec = RoutineRecord{};
    }
    rec->scheduler = this;
    rec->handle = h;
    rec->owner = owner;
    rec->id = nextId_++;
    h.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    // Stored before the first resume, because the routine may already wait, stop itself or start
    // others in it. Records are held by pointer, so r stays valid when the vector grows.
    records_.push_back(std::move(rec));
    RoutineHandle id = r->id;
    resume(r);
    return id;
}

void RoutineScheduler::suspend(RoutineRecord* r, WaitKind kind, double seconds) {
    r->wait = kind;
    r->waitPhase = phase_;
    r->waitFrame = frame_;
    // Seconds become nanoseconds of game time: 1.5 adds 1,500,000,000 to the current tick.
    if (kind == WaitKind::Seconds) r->wakeTick = now_ + static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

void RoutineScheduler::resume(RoutineRecord* r) {
    // Cleared before resuming, since the next wait fills it in again during the call.
    r->wait = WaitKind::None;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->cancelled || r->handle.done()) finish(r);
}

// Destroys the frame once. done is set before that, so a stop call made by a destructor inside the
// frame finds nothing left to do.
void RoutineScheduler::finish(RoutineRecord* r) {
    if (r->done) return;
    r->done = true;
    r->wait = WaitKind::None;
    if (r->running) {
        // Still on the call stack: freed when its resume returns.
        r->cancelled = true;
        // A coroutine that is executing must not be destroyed. A routine that stops itself
        // therefore runs on to its next wait or its end, and resume() then calls finish() again.
        r->done = false;
        return;
    }
    r->handle.destroy();
    r->handle = nullptr;
}

void RoutineScheduler::stop(RoutineHandle id) {
    for (auto& r : records_)
        if (r->id == id && !r->done) finish(r.get());
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& r : records_)
        if (r->owner == owner && !r->done) finish(r.get());
}

void RoutineScheduler::stopEverything() {
    for (auto& r : records_)
        if (!r->done) finish(r.get());
    compact();
}

template <class Ready>
void RoutineScheduler::runPhase(WaitKind kind, Ready ready) {
    ++phase_;
    // Routines started or re-suspended during this phase carry this phase's number and wait
    // for the next one; records added now lie past `n`.
    std::size_t n = records_.size();
    // Goes by index because a resumed routine may start others and reallocate records_.
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord* r = records_[i].get();
        if (r->done || r->running || r->wait != kind) continue;
        if (r->waitPhase >= phase_ || !ready(*r)) continue;
        resume(r);
    }
}

void RoutineScheduler::runFramePhase() {
    // The frame check makes a wait begun in frame 10 resume in frame 11 at the earliest, even a
    // wait of 0 seconds.
    runPhase(WaitKind::NextFrame, [this](const RoutineRecord& r) { return r.waitFrame < frame_; });
    runPhase(WaitKind::Seconds,
             [this](const RoutineRecord& r) { return r.waitFrame < frame_ && now_ >= r.wakeTick; });
}

void RoutineScheduler::runEndOfFramePhase() {
    // Has no frame check, so a wait begun earlier in a frame ends in that same frame.
    runPhase(WaitKind::EndOfFrame, [](const RoutineRecord&) { return true; });
}

void RoutineScheduler::runPhysicsPhase() {
    runPhase(WaitKind::PhysicsStep, [](const RoutineRecord&) { return true; });
}

// Moves records and shrinks the list while keeping the order of the live ones; a phase in progress
// relies on its indices and count staying valid.
void RoutineScheduler::compact() {
    // Finished records wait in spare_ for the next start instead of being freed.
    std::size_t kept = 0;
    for (std::unique_ptr<RoutineRecord>& r : records_) {
        if (r->done) spare_.push_back(std::move(r));
        else records_[kept++] = std::move(r);
    }
    records_.resize(kept);
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->done; }));
}

} // namespace engine

/*
 * Answers time queries from the current engine's state, converting nanoseconds to seconds.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Without a current engine, reads see default values: zero times and a scale of 1.
const TimeState& ts() {
    static TimeState none;
    Engine* e = Engine::current();
    return e ? e->time() : none;
}
} // namespace

float Time::deltaTime() { return ts().inFixedStep ? fixedDeltaTime() : ts().delta; }
float Time::unscaledDeltaTime() { return ts().unscaledDelta; }
// Inside a physics step game code gets the physics clock, in line with deltaTime().
double Time::time() { return (ts().inFixedStep ? ts().fixedNs : ts().timeNs) * 1e-9; }
double Time::unscaledTime() { return ts().unscaledNs * 1e-9; }
double Time::fixedTime() { return ts().fixedNs * 1e-9; }
// The value last set; frame time follows it from the next frame.
float Time::timeScale() { return ts().pendingScale; }
std::int64_t Time::frameCount() { return ts().frame; }

void Time::setTimeScale(float scale) {
    // Negative scales become 0, so game time cannot run backwards.
    if (Engine* e = Engine::current()) e->time().pendingScale = scale < 0.0f ? 0.0f : scale;
}

} // namespace engine

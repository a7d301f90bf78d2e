/*
 * Passes a component's requests on to its engine, which keeps the lifecycle order and runs the
 * routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake only the flag changes; the engine reads it when it wakes the component. On an
    // inactive object it is likewise just stored, and activationChanged acts on it later.
    if (!awoken_ || destroyed_) return;
    Engine& e = engine();
    if (enabled && owner_->activeInHierarchy()) e.enableComponent(this);
    else if (!enabled) e.disableComponent(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (destroyed_ || !owner_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + owner_->name() + "' is inactive!");
        return 0;
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

} // namespace engine

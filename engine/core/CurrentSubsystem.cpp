/*
 * Connects the CurrentSubsystem template to the engine from a source file, so that its header
 * needs no more than a forward declaration of Engine.
 */
#include "engine/core/CurrentSubsystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <string>

namespace engine::detail {

void hookSubsystem(Engine& engine, Subsystem* s, bool replacing, const char* kind) {
    if (replacing && kind) Log::error(std::string("A second ") + kind + " was created; the newest one is current");
    engine.addSubsystem(s);
}

void unhookSubsystem(Engine& engine, Subsystem* s) { engine.removeSubsystem(s); }

} // namespace engine::detail

/*
 * Stays registered with the engine for its whole life, and refreshes the last good copies at each
 * scene unload and at destruction.
 */
#include "engine/storage/StoreUpkeep.h"

#include "engine/core/Engine.h"
#include "engine/storage/SqliteFile.h"

namespace engine {

StoreUpkeep::StoreUpkeep(Engine& engine) : Subsystem(SubsystemOrder::StoreUpkeep), engine_(engine) { engine_.addSubsystem(this); }

StoreUpkeep::~StoreUpkeep() {
    engine_.removeSubsystem(this);
    SqliteFile::keepLastGoodCopies();
}

void StoreUpkeep::sceneUnloading() { SqliteFile::keepLastGoodCopies(); }

} // namespace engine

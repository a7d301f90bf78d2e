#pragma once
// Keeps the stores' last good copies fresh on the way out of each scene and at the end of the
// game (SqliteFile::keepLastGoodCopies), so a store damaged later loses no more than the scene
// since.
#include "engine/core/Subsystem.h"

namespace engine {

class Engine;

class StoreUpkeep : public Subsystem {
public:
    explicit StoreUpkeep(Engine& engine);
    ~StoreUpkeep() override;
    StoreUpkeep(const StoreUpkeep&) = delete;
    StoreUpkeep& operator=(const StoreUpkeep&) = delete;

    void sceneUnloading() override;

private:
    Engine& engine_;
};

} // namespace engine

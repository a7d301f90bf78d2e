#pragma once
// Drops its loot table around itself when the keyboard key E goes down. E is also the interact
// command, so spawners belong in test and debug scenes only, never in the played game scene.
#include "engine/core/Component.h"

#include <memory>

struct LootDrop;

class Spawner : public engine::Component {
public:
    std::shared_ptr<const LootDrop> Loot;
    int RandomDropCount = 1;
    float DropRange = 0.5f;

    void update() override;
};

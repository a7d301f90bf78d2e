/*
 * Loot is tested before the key, so a spawner without a table stays inert.
 */
#include "game/world/Spawner.h"

#include "engine/input/Input.h"
#include "game/world/LootDrop.h"

void Spawner::update() {
    if (Loot && engine::Input::getKeyDown(engine::KeyCode::E)) Loot->SpawnDrop(engine(), transform(), RandomDropCount, DropRange);
}

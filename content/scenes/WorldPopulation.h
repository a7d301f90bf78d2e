#pragma once
// The loot and cars of the road: the item tables with their weights and pool sizes, the item
// spawn points on both verges, the car spawn locations, the wind-blown tumbleweeds and the
// safety volumes under the ground. The spawner's authoring steps run here, so the tables the
// game plays with are the ones they produce.
#include <string>
#include <vector>

namespace engine {
class Engine;
class Transform;
} // namespace engine

class SpawnItemsManager;

namespace content {

// One row of an item table, its template named by its asset path ("CarParts/wheel_steel").
// A path that is not in the asset folder is left out of the table.
struct ItemTableRow {
    std::string asset;
    int chanse;
    int pool;
};
struct ItemTables {
    std::vector<ItemTableRow> eat;     // food and drink, then the fuel canisters
    std::vector<ItemTableRow> engines;
    std::vector<ItemTableRow> wheels;
    int emptyShare = 0; // weight of the roll that places nothing (rows with no copies, 100 at most each)
};
const ItemTables& itemTables();

// Item points stand along each verge this far apart (metres): few, so that a stop at each is
// worth its time (docs/balance.md).
constexpr float kItemPointSpacingMin = 250.0f;
constexpr float kItemPointSpacingMax = 350.0f;

// The layer of the item spawn points' colliders, the spawner's findItemLayer.
constexpr int kItemPointLayer = 9;

// Fills the spawner's tables, points and car locations and places the world actors; `player`
// is what the tumbleweeds are blown towards.
void populateWorld(engine::Engine& engine, SpawnItemsManager& spawner, engine::Transform& player);

} // namespace content

/*
 * Sums the weights of the rows that take part, derives the draw's bound from that sum, and maps a
 * draw to a row or another outcome by subtracting weights in table order.
 */
#include "game/world/ItemRoll.h"

namespace {

bool takesPart(const SpawnItemsPrefab& row, const ItemRollRules& rules) {
    return !rules.stockedOnly || !row.poolPrefabs.empty();
}

int weightSum(const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules) {
    int s = 0;
    for (const SpawnItemsPrefab& row : table)
        if (takesPart(row, rules)) s += row.chanse;
    return s;
}

} // namespace

int itemDrawBound(const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules) {
    return static_cast<int>(static_cast<float>(weightSum(table, rules)) * rules.drawFactor);
}

ItemRoll rollItem(int draw, const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules) {
    const int s = weightSum(table, rules);
    if (static_cast<float>(draw) > static_cast<float>(s) * rules.partsCeiling) return {RollOutcome::AboveParts};
    if (draw > s) return {RollOutcome::Part};
    // Below S the walk always ends in a row; at S it runs off the end.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!takesPart(table[i], rules)) continue;
        if (draw < table[i].chanse) return {RollOutcome::Row, static_cast<int>(i)};
        // With weights 30 and 20, draw 35 leaves 5 and gives row 1; draw 50 leaves 20, then 0, and
        // gives Empty.
        draw -= table[i].chanse;
    }
    return {RollOutcome::Empty};
}

#pragma once
// What one spawn roll gives, as a pure function of the draw and the item table. The draw is an
// integer in [0, S x drawFactor), S the summed weight of the rows that take part. Below S it
// falls in a row's band (each row's band is its weight wide, in table order, so a row of weight
// 0 has none); S itself gives nothing; above S, up to S x partsCeiling, a car part; above that
// nothing.
#include "game/world/SpawnItemsManager.h"

#include <vector>

struct ItemRollRules {
    float drawFactor;   // the draws run over [0, S x drawFactor), the bound in single precision, truncated
    float partsCeiling; // draws above S up to S x partsCeiling (single precision) give a car part
    bool stockedOnly;   // rows without copies (the empty share) take no part
};
// The roadside points: every row takes part, most draws beyond the table give nothing.
inline constexpr ItemRollRules kRoadsideRoll{1.4f, 1.15f, false};
// The loot ad's reward: only rows with copies, and every draw beyond them is a car part.
inline constexpr ItemRollRules kRewardRoll{1.3f, 1.3f, true};

enum class RollOutcome {
    Row,        // the table row `row`
    Empty,      // the draw is S: nothing, and nothing to say
    Part,       // a car part
    AboveParts, // beyond the parts' band: nothing
};

struct ItemRoll {
    RollOutcome outcome = RollOutcome::Empty;
    int row = -1; // the row's index in the table, for RollOutcome::Row
};

// The draw's bound for this table: S x drawFactor.
int itemDrawBound(const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules);
// What the draw gives.
ItemRoll rollItem(int draw, const std::vector<SpawnItemsPrefab>& table, const ItemRollRules& rules);

// The item roll as a table: the draws at each edge of every band, for the roadside points and the
// loot ad's reward, so that moving any threshold by one fails a row.
#include "game/world/ItemRoll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    int weight;
    int copies;
};

// Copies only count, so the pools hold placeholders.
std::vector<SpawnItemsPrefab> table(const std::vector<Row>& rows) {
    std::vector<SpawnItemsPrefab> t;
    for (const Row& r : rows) {
        SpawnItemsPrefab p;
        p.chanse = static_cast<std::uint8_t>(r.weight);
        p.poolPrefabs.assign(static_cast<std::size_t>(r.copies), nullptr);
        t.push_back(p);
    }
    return t;
}

struct DrawCase {
    int draw;
    RollOutcome outcome;
    int row = -1;
};

std::string describe(RollOutcome o) {
    switch (o) {
    case RollOutcome::Row: return "row";
    case RollOutcome::Empty: return "empty";
    case RollOutcome::Part: return "part";
    case RollOutcome::AboveParts: return "above the parts";
    }
    return "?";
}

// Weights 30, 0 and 70: S = 100. The zero row has no band.
const std::vector<Row> kStocked{{30, 4}, {0, 4}, {70, 4}};
// The same with an empty share of 250 without copies between them.
const std::vector<Row> kWithEmptyShare{{30, 4}, {250, 0}, {70, 4}};

struct TableCase {
    const char* name;
    std::vector<Row> rows;
    ItemRollRules rules;
    int bound;
    std::vector<DrawCase> draws;
};

std::vector<TableCase> tableCases() {
    using O = RollOutcome;
    // The reward leaves the empty share out and gives a part for every draw beyond the stocked rows.
    const std::vector<DrawCase> reward{{0, O::Row, 0},  {29, O::Row, 0}, {30, O::Row, 2},  {99, O::Row, 2},
                                       {100, O::Empty}, {101, O::Part},  {129, O::Part}};
    return {
        {"roadside", kStocked, kRoadsideRoll, 140,
         {{0, O::Row, 0}, {29, O::Row, 0}, {30, O::Row, 2}, {99, O::Row, 2}, {100, O::Empty}, {101, O::Part},
          {115, O::Part}, {116, O::AboveParts}, {139, O::AboveParts}}},
        // At the roadside the empty share takes its band like any row: most draws there place nothing.
        {"roadside with the empty share", kWithEmptyShare, kRoadsideRoll, 490,
         {{29, O::Row, 0}, {30, O::Row, 1}, {279, O::Row, 1}, {280, O::Row, 2}, {349, O::Row, 2}, {350, O::Empty},
          {351, O::Part}, {402, O::Part}, {403, O::AboveParts}}},
        {"reward", kStocked, kRewardRoll, 130, reward},
        {"reward with the empty share", kWithEmptyShare, kRewardRoll, 130, reward},
    };
}

} // namespace

TEST(ItemRoll, EveryBandAtEachEdge) {
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.name);
        const auto t = table(c.rows);
        EXPECT_EQ(itemDrawBound(t, c.rules), c.bound);
        for (const DrawCase& d : c.draws) {
            SCOPED_TRACE("draw " + std::to_string(d.draw));
            const ItemRoll roll = rollItem(d.draw, t, c.rules);
            EXPECT_EQ(describe(roll.outcome), describe(d.outcome));
            EXPECT_EQ(roll.row, d.row);
        }
    }
}

// Nothing takes part: the only draw is 0, and it gives nothing.
TEST(ItemRoll, NothingTakingPartDrawsOnlyZeroAndGivesNothing) {
    const struct {
        const char* name;
        std::vector<Row> rows;
        ItemRollRules rules;
    } cases[] = {
        {"no rows at the roadside", {}, kRoadsideRoll},
        {"no rows for the reward", {}, kRewardRoll},
        {"weights of 0 at the roadside", {{0, 3}, {0, 3}}, kRoadsideRoll},
        {"no copies for the reward", {{60, 0}}, kRewardRoll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = table(c.rows);
        EXPECT_EQ(itemDrawBound(t, c.rules), 0);
        EXPECT_EQ(describe(rollItem(0, t, c.rules).outcome), describe(RollOutcome::Empty));
    }
}

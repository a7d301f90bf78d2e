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

void expectDraws(const std::vector<SpawnItemsPrefab>& t, const ItemRollRules& rules, const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        const ItemRoll roll = rollItem(c.draw, t, rules);
        EXPECT_EQ(describe(roll.outcome), describe(c.outcome));
        EXPECT_EQ(roll.row, c.row);
    }
}

// Weights 30, 0 and 70: S = 100. The zero row has no band.
const std::vector<Row> kStocked{{30, 4}, {0, 4}, {70, 4}};
// The same with an empty share of 250 without copies between them.
const std::vector<Row> kWithEmptyShare{{30, 4}, {250, 0}, {70, 4}};

} // namespace

TEST(ItemRoll, RoadsideBandsAtEachEdge) {
    const auto t = table(kStocked);
    EXPECT_EQ(itemDrawBound(t, kRoadsideRoll), 140);
    expectDraws(t, kRoadsideRoll,
                {
                    {0, RollOutcome::Row, 0},
                    {29, RollOutcome::Row, 0},
                    {30, RollOutcome::Row, 2},
                    {99, RollOutcome::Row, 2},
                    {100, RollOutcome::Empty},
                    {101, RollOutcome::Part},
                    {115, RollOutcome::Part},
                    {116, RollOutcome::AboveParts},
                    {139, RollOutcome::AboveParts},
                });
}

// At the roadside the empty share takes its band like any row: most draws there place nothing.
TEST(ItemRoll, RoadsideCountsRowsWithoutCopies) {
    const auto t = table(kWithEmptyShare);
    EXPECT_EQ(itemDrawBound(t, kRoadsideRoll), 490);
    expectDraws(t, kRoadsideRoll,
                {
                    {29, RollOutcome::Row, 0},
                    {30, RollOutcome::Row, 1},
                    {279, RollOutcome::Row, 1},
                    {280, RollOutcome::Row, 2},
                    {349, RollOutcome::Row, 2},
                    {350, RollOutcome::Empty},
                    {351, RollOutcome::Part},
                    {402, RollOutcome::Part},
                    {403, RollOutcome::AboveParts},
                });
}

// The reward leaves the empty share out and gives a part for every draw beyond the stocked rows.
TEST(ItemRoll, RewardBandsAtEachEdge) {
    for (const auto& rows : {kStocked, kWithEmptyShare}) {
        const auto t = table(rows);
        SCOPED_TRACE("second row's weight " + std::to_string(rows[1].weight));
        EXPECT_EQ(itemDrawBound(t, kRewardRoll), 130);
        expectDraws(t, kRewardRoll,
                    {
                        {0, RollOutcome::Row, 0},
                        {29, RollOutcome::Row, 0},
                        {30, RollOutcome::Row, 2},
                        {99, RollOutcome::Row, 2},
                        {100, RollOutcome::Empty},
                        {101, RollOutcome::Part},
                        {129, RollOutcome::Part},
                    });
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

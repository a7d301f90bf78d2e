/*
 * Pins the exact text that saves are made of, since a key or number written differently would no
 * longer match what is already stored. A position is three numbers joined by "|", and a placement
 * is a position and Euler angles joined by "#". Damaged text is tested as closely as good text: a
 * position falls back to zero, while a placement reports failure and leaves the transform unmoved.
 */
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using glm::vec3;

// No separator is added after a prefix, so its own ending decides how the key reads: part 3 of
// "1_j_car" is "1_j_car3".
TEST(StoreKeys, ComposedKeysArePlainConcatenations) {
    EXPECT_EQ(StoreKeys::item(2, 5), "itemID_2_index_5");
    EXPECT_EQ(StoreKeys::itemFuel(2, 5), "fuel_itemID_2_index_5");
    EXPECT_EQ(StoreKeys::car(0), "Car0");
    EXPECT_EQ(StoreKeys::carPart("1_j_car", 3), "1_j_car3");
    EXPECT_EQ(StoreKeys::carFuel("1_j_car"), "1_j_car_fuel");
    EXPECT_EQ(StoreKeys::achievement("Volga"), "Achievement_Volga");
}

// Numbers keep seven significant digits, so 12345678 is written as 1.234568E+07, which stands for
// 12345680. A text with one bad part reads as the zero vector, which a caller cannot tell from a
// stored origin.
TEST(PositionText, WritesAndReads) {
    EXPECT_EQ(SaveItemManager::Vec3ToString({1.5f, 0.0f, -3.0f}), "1.5|0|-3");
    EXPECT_EQ(SaveItemManager::Vec3ToString({1e-5f, 12345678.0f, 0.25f}), "1E-05|1.234568E+07|0.25");
    struct Case {
        const char* text;
        vec3 v;
    } cases[] = {
        {"1.5|0|-3", {1.5f, 0, -3}},
        {"1,5|0|-3", {1.5f, 0, -3}}, // written under a decimal-comma language
        {"1|2", {0, 0, 0}},
        {"1|2|3|4", {0, 0, 0}},
        {"1|x|3", {0, 0, 0}},
        {"1e39|0|0", {0, 0, 0}}, // beyond the float range
        {"", {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveItemManager::StringToVec3(c.text), c.v) << c.text;
}

TEST(PlacementText, RoundTripsAndRejectsMalformedTexts) {
    engine::Engine e;
    engine::GameObject* o = e.createObject("item");
    o->transform().setPosition({1.5f, 0.0f, -3.0f});
    o->transform().setEulerAngles({0, 90, 0});
    std::string text = SaveItemManager::TransformItemToString(o->transform());
    EXPECT_EQ(text, "1.5|0|-3#0|90|0");

    engine::GameObject* target = e.createObject("target");
    EXPECT_TRUE(SaveItemManager::StringToSetTransform(target->transform(), "4|5|6#10|20|30#ignored"));
    EXPECT_NEAR(target->transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(target->transform().eulerAngles().z, 30.0f, 1e-3f);

    // Both halves must parse before either is applied: "1|2|3#0|90" has a good position, yet the
    // object stays at zero.
    for (const char* bad : {"1|2|3#0|90", "1|2|3", "1|2#0|0|0", "1|a|3#0|0|0", "#", "0|0|0#1e39|0|0", "1e39|0|0#0|0|0"}) {
        engine::GameObject* t = e.createObject("t");
        EXPECT_FALSE(SaveItemManager::StringToSetTransform(t->transform(), bad)) << bad;
        EXPECT_FALSE(t->activeSelf()) << bad << ": a malformed text deactivates the object";
        EXPECT_EQ(t->transform().position(), vec3(0)) << bad << ": nothing is applied";
    }
}

// A stored place the world cannot hold (far beyond any road the player can reach, or under the
// ground's rescue volume) is damage: refused with one line naming the key, nothing applied.
TEST(PlacementText, PlacesBeyondTheWorldsReachAreRefusedWithALine) {
    engine::Engine e;
    struct Case {
        const char* text;
        bool accepted;
    } const cases[] = {
        {"99999|0|-99999#0|0|0", true}, {"0|-9.5|0#0|0|0", true},  {"0|99999|0#0|0|0", true},
        {"1e9|0|0#0|0|0", false},       {"0|0|-100001#0|0|0", false}, {"0|-1e7|0#0|0|0", false},
        {"3.4e38|0|0#0|0|0", false},    {"0|-10.5|0#0|0|0", false},   {"0|2e5|0#0|0|0", false},
    };
    // The cases close in on the limits from both sides: a height of -9.5 is accepted and -10.5
    // refused, 99999 along x is accepted and -100001 along z refused. A fresh capture for each
    // case lets the error count be exactly 0 or 1.
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::GameObject* t = e.createObject("t");
        EXPECT_EQ(SaveItemManager::StringToSetTransform(t->transform(), c.text, "itemID_0_index_1"), c.accepted) << c.text;
        EXPECT_EQ(log.errorCount(), c.accepted ? 0 : 1) << c.text;
        if (!c.accepted) {
            EXPECT_TRUE(log.contains("itemID_0_index_1: the stored place is beyond the world's reach, not used")) << c.text;
            EXPECT_EQ(t->transform().position(), vec3(0)) << c.text << ": nothing is applied";
        }
    }
}

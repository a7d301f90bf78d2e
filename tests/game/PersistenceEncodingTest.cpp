/*
 * Pins down the exact text forms under which saved data is stored: composed key names, positions
 * as three numbers joined by bars, and placements as a position and Euler angles joined by a hash
 * sign. Existing saves depend on these forms, so a changed expectation here means that old data is
 * no longer found or read. The two readers differ on bad input: the position reader answers with
 * the zero vector, while the placement reader returns false and switches the object off.
 */
#include "game/persistence/SaveItemManager.h"
#include "game/persistence/StoreKeys.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using glm::vec3;

TEST(StoreKeys, ComposedKeysArePlainConcatenations) {
    EXPECT_EQ(StoreKeys::item(2, 5), "itemID_2_index_5");
    EXPECT_EQ(StoreKeys::itemFuel(2, 5), "fuel_itemID_2_index_5");
    EXPECT_EQ(StoreKeys::car(0), "Car0");
    EXPECT_EQ(StoreKeys::carPart("1_j_car", 3), "1_j_car3");
    EXPECT_EQ(StoreKeys::carFuel("1_j_car"), "1_j_car_fuel");
    EXPECT_EQ(StoreKeys::achievement("Volga"), "Achievement_Volga");
}

TEST(PositionText, WritesAndReads) {
    EXPECT_EQ(SaveItemManager::Vec3ToString({1.5f, 0.0f, -3.0f}), "1.5|0|-3");
    // Seven significant digits are kept, so 12345678 is written as 1.234568E+07 and does not read
    // back exactly.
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
    // A failed read gives the same result as a stored "0|0|0", so a caller can't tell the two
    // apart.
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

    // Both halves must be valid before either is applied: "1|2|3#0|90" has a good position, yet
    // the object stays at the origin.
    for (const char* bad : {"1|2|3#0|90", "1|2|3", "1|2#0|0|0", "1|a|3#0|0|0", "#", "0|0|0#1e39|0|0", "1e39|0|0#0|0|0"}) {
        engine::GameObject* t = e.createObject("t");
        EXPECT_FALSE(SaveItemManager::StringToSetTransform(t->transform(), bad)) << bad;
        EXPECT_FALSE(t->activeSelf()) << bad << ": a malformed text deactivates the object";
        EXPECT_EQ(t->transform().position(), vec3(0)) << bad << ": nothing is applied";
    }
}

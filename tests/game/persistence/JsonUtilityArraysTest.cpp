/*
 * Round-trips vectors through JSON text held in an object under the "Items" key, and checks that
 * text of any other tested shape reads back as an empty vector. The JSON library finds the two
 * Spot converters by argument-dependent lookup, so they must stay in the same namespace as Spot.
 */
#include "game/persistence/JsonUtilityArrays.h"

#include <gtest/gtest.h>

namespace {

struct Spot {
    std::string name;
    float x = 0.0f;
};
void to_json(nlohmann::json& j, const Spot& s) { j = {{"name", s.name}, {"x", s.x}}; }
void from_json(const nlohmann::json& j, Spot& s) {
    // at() throws on a missing key and get_to() on a wrong type, so {"name":1} fails here before x
    // is read.
    j.at("name").get_to(s.name);
    j.at("x").get_to(s.x);
}

} // namespace

TEST(JsonUtilityArrays, WrapsTheArrayAsItemsAndReadsItBack) {
    const std::vector<Spot> spots{{"a", 1.5f}, {"b\"", -2.0f}};
    const std::string text = JsonUtilityArrays::ToJson(spots);
    EXPECT_EQ(text, R"({"Items":[{"name":"a","x":1.5},{"name":"b\"","x":-2.0}]})");
    EXPECT_NE(JsonUtilityArrays::ToJson(spots, true).find("\n    \"Items\""), std::string::npos) << "indented";
    const std::vector<Spot> back = JsonUtilityArrays::FromJson<Spot>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "b\"");
    EXPECT_EQ(back[1].x, -2.0f);
    EXPECT_EQ(JsonUtilityArrays::FromJson<int>(JsonUtilityArrays::ToJson(std::vector<int>{3, 4})), (std::vector<int>{3, 4}));
}

TEST(JsonUtilityArrays, TextThatIsNotSuchAnObjectGivesNothing) {
    for (const char* text : {"", "[1,2]", R"({"Items":3})", R"({"Other":[1]})", R"({"Items":[{"name":1}]})", "{\"Items\":["})
        EXPECT_TRUE(JsonUtilityArrays::FromJson<Spot>(text).empty()) << text;
}

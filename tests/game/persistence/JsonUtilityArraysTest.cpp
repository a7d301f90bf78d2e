/*
 * Vectors are turned into a JSON object holding one Items array and read back, in the plain and
 * the indented form. Text of another shape, or one element that the element type cannot hold, must
 * give an empty vector instead of a partial one. The struct elements go through the Spot
 * conversions below, which the JSON library finds by argument lookup, while the int and uint8_t
 * elements test the number limits.
 */
#include "game/persistence/JsonUtilityArrays.h"

#include <gtest/gtest.h>

namespace {

struct Spot {
    std::string name;
    float x = 0.0f;
};
void to_json(nlohmann::json& j, const Spot& s) { j = {{"name", s.name}, {"x", s.x}}; }
// at throws on a missing key and get_to on a wrong type, so an element such as {"name":1} leaves
// here as an exception, which FromJson must turn into an empty result.
void from_json(const nlohmann::json& j, Spot& s) {
    j.at("name").get_to(s.name);
    j.at("x").get_to(s.x);
}

} // namespace

TEST(JsonUtilityArrays, WrapsTheArrayAsItemsAndReadsItBack) {
    // 1.5 and -2.0 are exact in binary, so text and values can be compared exactly; the quote in
    // the second name tests escaping.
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

TEST(JsonUtilityArrays, WholeNumbersOutOfRangeOrWithAFractionGiveNothing) {
    struct Case {
        const char* text;
        bool reads;
    } const cases[] = {
        {R"({"Items":[0,-2147483648,2147483647]})", true},
        {R"({"Items":[2.0,-3e2]})", true},  // whole values written as decimals
        {R"({"Items":[1.5]})", false},
        {R"({"Items":[2147483648]})", false},
        {R"({"Items":[-2147483649]})", false},
        {R"({"Items":[-2e10]})", false},
        {R"({"Items":[18446744073709551615]})", false},
        {R"({"Items":[1e400]})", false},
        {R"({"Items":[1,"2"]})", false},
        {R"({"Items":[true]})", false},
    };
    // This tells only empty from not empty, so the next check pins the values read from decimals:
    // 2.0 is 2 and -3e2 is -300.
    for (const Case& c : cases) EXPECT_EQ(!JsonUtilityArrays::FromJson<int>(c.text).empty(), c.reads) << c.text;
    EXPECT_EQ(JsonUtilityArrays::FromJson<int>(R"({"Items":[2.0,-3e2]})"), (std::vector<int>{2, -300}));
    EXPECT_EQ(JsonUtilityArrays::FromJson<std::uint8_t>(R"({"Items":[255]})"), (std::vector<std::uint8_t>{255}));
    EXPECT_TRUE(JsonUtilityArrays::FromJson<std::uint8_t>(R"({"Items":[256]})").empty());
    EXPECT_TRUE(JsonUtilityArrays::FromJson<std::uint8_t>(R"({"Items":[-1]})").empty());
}

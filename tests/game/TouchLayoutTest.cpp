// The touch layout's parts without a scene: the screen shapes, the stored text of a layout and
// what it refuses, the rules a place must keep, and the layouts of several shapes in one key.
#include "game/layout/LayoutRules.h"
#include "game/layout/ScreenShape.h"
#include "game/layout/StoredLayouts.h"
#include "game/persistence/StoreKeys.h"
#include "tests/game/GameFixture.h"

#include <string>

namespace {

using engine::UiRect;
using glm::vec2;

TEST(ScreenShape, EachScreenGetsTheNearestCommonShape) {
    const struct {
        int width, height;
        const char* key;
    } cases[] = {
        {2400, 1080, "20x9"},  {1080, 2400, "20x9"}, {2340, 1080, "19.5x9"}, {2520, 1080, "21x9"},
        {2160, 1080, "18x9"},  {1920, 1080, "16x9"}, {1280, 720, "16x9"},    {1366, 768, "16x9"},
        {2560, 1600, "16x10"}, {2160, 1440, "3x2"},  {2048, 1536, "4x3"},    {1024, 768, "4x3"},
        {0, 0, "16x9"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(screenShapeOf(c.width, c.height).key, c.key) << c.width << "x" << c.height;
}

TEST(TouchLayoutText, ALayoutComesBackFromItsText) {
    TouchLayout layout;
    layout.set("JumpButton", {{0.25f, 0.125f}, 1.5f});
    layout.set("Joystick", {{0.1f, 0.9f}, 0.75f});
    layout.set("JumpButton", {{0.3f, 0.2f}, 1.25f}); // set again: one entry, the newer place
    ASSERT_EQ(layout.places().size(), 2u);
    std::optional<TouchLayout> back = TouchLayout::fromText(layout.toText());
    ASSERT_TRUE(back.has_value()) << layout.toText();
    EXPECT_EQ(*back, layout);
    EXPECT_TRUE(TouchLayout::fromText("")->empty());
}

TEST(TouchLayoutText, ADamagedTextIsRefusedWhole) {
    const char* damaged[] = {
        "JumpButton=0.5|0.5",            // a number short
        "JumpButton=0.5|0.5|1|2",        // one too many
        "JumpButton=0.5|0.5|x",          // not a number
        "JumpButton=1.5|0.5|1",          // off the safe area's side
        "JumpButton=0.5|-0.1|1",         // below it
        "JumpButton=0.5|0.5|nan",        // not finite
        "JumpButton=0.5|0.5|0.1",        // smaller than any pinch makes
        "JumpButton=0.5|0.5|9",          // larger
        "Jump Button=0.5|0.5|1",         // a name that is not one
        "=0.5|0.5|1",                    // no name
        "JumpButton0.5|0.5|1",           // no "="
        "JumpButton=0.5|0.5|1,",         // a trailing comma
        "JumpButton=0.5|0.5|1,JumpButton=0.2|0.2|1", // named twice
        "JumpButton=0.5|0.5|1,Joystick=0.2|0.2",     // a good entry does not save a bad one
    };
    for (const char* text : damaged) EXPECT_FALSE(TouchLayout::fromText(text).has_value()) << text;
}

// A small plan on a 1000x500 safe area: two buttons at the lower corners, a banner at the top.
class LayoutRulesTest : public ::testing::Test {
protected:
    const vec2 safe{1000.0f, 500.0f};
    HudPlan plan{{{"Left", {{0, 0}, {0, 0}, {0, 0}, {200, 200}}}, {"Right", {{1, 0}, {1, 0}, {0, 0}, {150, 150}}}},
                 {{"Banner", {{0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 100}}}}};

    PlaceVerdict judgeLeftAt(UiRect r) { return judgePlace(plan, 0, r, controlRects(plan, {}, safe), safe); }
};

TEST_F(LayoutRulesTest, APlaceMustKeepClearFitAndBeFingerSized) {
    const float small = minTouchUnits();
    EXPECT_NEAR(small, 143.5f, 0.1f) << "9 mm at about 405 pixels per inch";
    const struct {
        const char* name;
        UiRect rect;
        PlaceFault fault;
        const char* other;
    } cases[] = {
        {"at home", {{0, 0}, {200, 200}}, PlaceFault::None, ""},
        {"touching the other along an edge", {{650, 0}, {850, 200}}, PlaceFault::None, ""},
        {"in the top left corner", {{0, 300}, {200, 500}}, PlaceFault::None, ""},
        {"just finger sized", {{0, 0}, {small, small}}, PlaceFault::None, ""},
        {"under 9 mm one way", {{0, 0}, {200, small - 1}}, PlaceFault::TooSmall, ""},
        {"past the left edge", {{-1, 0}, {199, 200}}, PlaceFault::OutsideSafeArea, ""},
        {"past the bottom", {{0, -1}, {200, 199}}, PlaceFault::OutsideSafeArea, ""},
        {"past the right edge", {{801, 100}, {1001, 300}}, PlaceFault::OutsideSafeArea, ""},
        {"past the top", {{400, 301}, {600, 501}}, PlaceFault::OutsideSafeArea, ""},
        {"over the other control", {{700, 100}, {900, 300}}, PlaceFault::Overlaps, "Right"},
        {"under the banner", {{250, 250}, {450, 450}}, PlaceFault::Overlaps, "Banner"},
    };
    for (const auto& c : cases) {
        PlaceVerdict v = judgeLeftAt(c.rect);
        EXPECT_EQ(v.fault, c.fault) << c.name;
        EXPECT_EQ(v.other, c.other) << c.name;
    }
}

TEST_F(LayoutRulesTest, AWholeLayoutIsJudgedWithEveryControlWhereItIs) {
    EXPECT_TRUE(judgeLayout(plan, {}, safe).accepted()) << "the home places keep the rules";
    TouchLayout layout;
    layout.set("Right", {{0.15f, 0.2f}, 1.0f}); // onto Left's home
    PlaceVerdict v = judgeLayout(plan, layout, safe);
    EXPECT_EQ(v.fault, PlaceFault::Overlaps);
    layout.set("Right", {{0.35f, 0.2f}, 1.0f});
    layout.set("Left", {{0.6f, 0.3f}, 1.0f}); // both moved, 75 units apart
    EXPECT_TRUE(judgeLayout(plan, layout, safe).accepted());
    // The same shares on a narrower safe area bring them together.
    v = judgeLayout(plan, layout, {600.0f, 500.0f});
    EXPECT_EQ(v.fault, PlaceFault::Overlaps);
}

class StoredLayoutsTest : public testing_support::GameFixture {};

TEST_F(StoredLayoutsTest, EachShapeKeepsItsOwnLayoutInTheModesKey) {
    const ScreenShape& phone = screenShapeOf(2400, 1080);
    const ScreenShape& tablet = screenShapeOf(2048, 1536);
    TouchLayout a, b;
    a.set("JumpButton", {{0.5f, 0.25f}, 1.5f});
    b.set("Joystick", {{0.2f, 0.3f}, 0.8f});
    StoredLayouts::write(HudMode::OnFoot, phone, a);
    StoredLayouts::write(HudMode::OnFoot, tablet, b);
    StoredLayouts::write(HudMode::AtTheWheel, phone, b);
    // Saved: a new run reads them from disk.
    engine::SettingsStore::resetShared();
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, phone), a);
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, tablet), b);
    EXPECT_EQ(StoredLayouts::read(HudMode::AtTheWheel, phone), b);
    EXPECT_TRUE(StoredLayouts::read(HudMode::AtTheWheel, tablet).empty());
    EXPECT_TRUE(StoredLayouts::read(HudMode::OnFoot, screenShapeOf(1920, 1080)).empty());
    // An empty layout takes its shape out; the last one out takes the key.
    StoredLayouts::write(HudMode::OnFoot, phone, {});
    EXPECT_TRUE(StoredLayouts::read(HudMode::OnFoot, phone).empty());
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, tablet), b);
    StoredLayouts::write(HudMode::OnFoot, tablet, {});
    EXPECT_FALSE(store().hasKey(StoreKeys::TouchLayoutOnFoot));
}

TEST_F(StoredLayoutsTest, ADamagedShapeIsAtHomeWithOneLineAndTheOthersStay) {
    const ScreenShape& phone = screenShapeOf(2400, 1080);
    const ScreenShape& tablet = screenShapeOf(2048, 1536);
    store().setString(StoreKeys::TouchLayoutOnFoot, "20x9:JumpButton=0.5|x|1;4x3:Joystick=0.2|0.3|0.8;junk");
    engine::LogCapture log;
    EXPECT_TRUE(StoredLayouts::read(HudMode::OnFoot, phone).empty());
    EXPECT_EQ(log.errorCount(), 2) << "the damaged layout and the section without a shape";
    for (const engine::LogLine& line : log.lines())
        EXPECT_NE(line.text.find(StoreKeys::TouchLayoutOnFoot), std::string::npos) << "names the key: " << line.text;
    TouchLayout expected;
    expected.set("Joystick", {{0.2f, 0.3f}, 0.8f});
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, tablet), expected);
    // A new layout for the phone replaces the damaged one and drops the junk.
    TouchLayout fresh;
    fresh.set("JumpButton", {{0.5f, 0.5f}, 1.0f});
    StoredLayouts::write(HudMode::OnFoot, phone, fresh);
    log.clear();
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, phone), fresh);
    EXPECT_EQ(StoredLayouts::read(HudMode::OnFoot, tablet), expected);
    EXPECT_EQ(log.errorCount(), 0);
}

} // namespace

// The first look at the first car of a new world tells the player, in one line, what it lacks.
#include "tests/content/CarSceneFixture.h"

#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/flow/FirstCarHint.h"
#include "game/flow/UI_Manager.h"
#include "game/persistence/StoreKeys.h"

#include <gtest/gtest.h>

namespace {

using FirstCarHintTest = testing_support::CarSceneFixture;

} // namespace

// The cases change only torque and fuel, where zero counts as missing. The wheel appears in each
// line because the car is found with a hub empty, and the parts are named in a fixed order:
// engine, wheel, fuel.
TEST_F(FirstCarHintTest, SaysWhatTheCarLacks) {
    struct Case {
        const char* name;
        float torque, fuel;
        const char* line;
    } cases[] = {
        {"as found", 0.0f, 27.5f, "This car needs an engine, a wheel"},
        {"dry too", 0.0f, 0.0f, "This car needs an engine, a wheel, fuel"},
        {"an engine fitted", 180.0f, 27.5f, "This car needs a wheel"},
    };
    for (const Case& c : cases) {
        car->maxEngineTorque = c.torque;
        car->fuelLevel = c.fuel;
        EXPECT_EQ(FirstCarHint::Lacks(car->gameObject()), c.line) << c.name;
    }
}

TEST_F(FirstCarHintTest, TheFirstLookShowsItOnceInAWorld) {
    UI_Manager* ui = UI_Manager::instance;
    const std::string line = FirstCarHint::Lacks(car->gameObject());
    aimAt(car->transform().position() + glm::vec3(0, 0.6f, 0));
    e().step();
    EXPECT_EQ(ui->textAchivments->text, line);
    EXPECT_TRUE(engine::SettingsStore::shared().hasKey(StoreKeys::FirstCarHint)) << "remembered for this world";
    // Clearing the text makes a second showing visible. The player looks away and back, so the car
    // is met by a fresh look, and the text must stay empty.
    ui->textAchivments->text = "";
    aimAt(position() + glm::vec3(0, 0, -10));
    e().stepFrames(2);
    aimAt(car->transform().position() + glm::vec3(0, 0.6f, 0));
    e().stepFrames(2);
    EXPECT_EQ(ui->textAchivments->text, "") << "once";
}

// The controller settings panel of the template: its sliders and their effect on the player.
#include "engine/ui/Slider.h"
#include "game/player/Settings.h"
#include "game/player/StriderCameraRotation.h"
#include "tests/game/player/PlayerFixture.h"

namespace player_test {
namespace {

// Opens the settings panel with a touch on its button, checks that the sliders start at the
// player's current values, then moves them and reads the result back from the body and the camera.
// The panel acts on the live player only; the settings store stays without the sensitivity key.
class SettingsPanel : public PlayerFixture {};

TEST_F(SettingsPanel, OpensOnTheButtonShowsTheCurrentValuesAndChangesThePlayer) {
    spawn();
    Settings* s = rig.controls.settings;
    ASSERT_FALSE(s->settingsField->activeSelf());
    // The panel button, top left.
    glm::vec2 gear = centreOf(rig.controls.settingsButton);
    EXPECT_LT(gear.x, 400.0f);
    EXPECT_GT(gear.y, 800.0f);
    // Press and release are in separate frames, so the tap goes through the touch input like a
    // real one.
    input.touchDown(3, gear);
    frame();
    input.touchUp(3, gear);
    frame();
    ASSERT_TRUE(s->settingsField->activeSelf());
    frame();

    EXPECT_EQ(s->sensivity->maxValue(), 20.0f);
    EXPECT_EQ(s->cameraSpeedSmoothX->maxValue(), 30.0f);
    EXPECT_EQ(s->cameraSpeedSmoothY->maxValue(), 30.0f);
    EXPECT_EQ(s->sensivity->value(), movement->sensivity);
    EXPECT_EQ(s->cameraSpeedSmoothX->value(), movement->rotateSpeedSmooth);
    EXPECT_EQ(s->cameraSpeedSmoothY->value(), rig.cameraRotation->rotateSpeedSmooth);

    s->sensivity->setValue(12.0f);
    s->cameraSpeedSmoothX->setValue(4.0f);
    s->cameraSpeedSmoothY->setValue(25.0f);
    // No frame runs after the sliders move, so the new values must reach the player within
    // setValue itself.
    EXPECT_EQ(movement->sensivity, 12.0f);
    EXPECT_EQ(movement->rotateSpeedSmooth, 4.0f);
    EXPECT_EQ(rig.cameraRotation->rotateSpeedSmooth, 25.0f);
    // Nothing of it is stored.
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey("SensitivitySetting"));

    // Called while the panel is open, this closes it.
    s->EnableSettings();
    EXPECT_FALSE(s->settingsField->activeSelf());
}

} // namespace
} // namespace player_test

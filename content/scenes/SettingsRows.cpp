/*
 * Lays rows of captions, sliders and toggles down a panel and stores the controls in the settings
 * component they belong to. A SettingsColumn keeps a cursor that moves down as rows are added:
 * caption() moves it by itself, but cell() only reads it, so a row put together from cells must
 * end with nextRow() or the next row lands on top of it.
 */
#include "content/scenes/SettingsRows.h"

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/flow/GameSettings.h"
#include "game/player/Settings.h"
#include "platform/localization/Localization.h"

namespace content::ui {
namespace {
constexpr float kCaptionHeight = 40.0f, kRowGap = 16.0f, kChoiceGap = 12.0f;
} // namespace

SettingsColumn::SettingsColumn(engine::GameObject* panel, float x, float top, float width)
    : panel_(panel), x_(x), y_(top), width_(width) {}

void SettingsColumn::caption(const std::string& name, const std::string& text) {
    label(panel_, name, cell(0, width_, kCaptionHeight), text, 30.0f, engine::TextAnchor::MiddleLeft);
    y_ -= kCaptionHeight;
}

// Measured from the panel's top left corner with y pointing up, so the cursor is negative and
// falls. With x 40 and width 620, cell(380, 240) spans 420 to 660, the column's right edge.
Place SettingsColumn::cell(float offset, float width, float height) const {
    return {{0, 1}, {0, 1}, {0, 1}, {x_ + offset, y_}, {width, height}};
}

void SettingsColumn::nextRow() { y_ -= kMinTouch + kRowGap; }

engine::Slider* SettingsColumn::sliderRow(const std::string& name, const std::string& text, float min, float max) {
    caption(name + "Caption", text);
    engine::Slider* s = slider(panel_, name, cell(0, width_), min, max);
    nextRow();
    return s;
}

std::array<engine::Toggle*, 3> SettingsColumn::choiceRow(const std::string& group, const std::array<std::string, 3>& names,
                                                         const std::array<std::string, 3>& texts) {
    // The group's object only carries the component; the toggles are children of the panel, placed
    // by the column, and join through the pointer.
    auto* g = rect(panel_, group, at({0, 0}, {0, 0}, {1, 1}))->gameObject().addComponent<engine::ToggleGroup>();
    // Three equal cells with two gaps between them: a width of 620 gives about 198.7 each,
    // starting at 0, 210.7 and 421.3.
    const float third = (width_ - 2 * kChoiceGap) / 3;
    std::array<engine::Toggle*, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = toggle(panel_, names[i], cell(i * (third + kChoiceGap), third), texts[i], g);
    nextRow();
    return out;
}

void gameSettingsRows(SettingsColumn& c, GameSettings& s) {
    using platform::Localization;
    c.caption("VolumeCaption", Localization::term("Volume"));
    s.soundSlider = slider(c.panel(), "SoundSlider", c.cell(0, 340), 0.0f, 1.0f);
    s.muteToggle = toggle(c.panel(), "MuteToggle", c.cell(380, c.width() - 380), Localization::term("Mute"));
    c.nextRow();
    c.caption("QualityCaption", Localization::term("Quality"));
    // The results come back in the order of the names, and the fields below rely on it.
    auto quality = c.choiceRow("QualityGroup", {"Low", "Medium", "High"},
                               {Localization::term("Low"), Localization::term("Medium"), Localization::term("High")});
    s.lowQualityToggle = quality[0];
    s.mediumQualityToggle = quality[1];
    s.highQualityToggle = quality[2];
    c.caption("ResolutionCaption", Localization::term("Resolution"));
    auto resolution = c.choiceRow("ResolutionGroup", {"R100", "R75", "R50"}, {"100%", "75%", "50%"});
    s.resolution100Toggle = resolution[0];
    s.resolution75Toggle = resolution[1];
    s.resolution50Toggle = resolution[2];
}

void tiltSettingsRow(SettingsColumn& c, GameSettings& s) {
    using platform::Localization;
    c.caption("TiltCaption", Localization::term("TiltSteering"));
    s.tiltToggle = toggle(c.panel(), "TiltToggle", c.cell(0, 150), Localization::term("TiltOn"));
    // The toggle's 150 and a gap of 30 come first; a 380 wide column leaves the slider 200.
    s.tiltSensitivitySlider = slider(c.panel(), "TiltSensitivitySlider", c.cell(180, c.width() - 180), 0.5f, 2.0f);
    c.nextRow();
}

void lookSettingsRows(SettingsColumn& c, Settings& s) {
    using platform::Localization;
    // Minima of 1: no sensitivity or no smoothing rate would hold the view still.
    engine::Slider* sensitivity = c.sliderRow("LookSensitivity", Localization::term("Sensitivity"), 1.0f, 20.0f);
    engine::Slider* turn = c.sliderRow("TurnSmoothing", Localization::term("TurnSmoothing"), 1.0f, 30.0f);
    engine::Slider* pitch = c.sliderRow("PitchSmoothing", Localization::term("PitchSmoothing"), 1.0f, 30.0f);
    s.sensivity = sensitivity;
    s.cameraSpeedSmoothX = turn;
    s.cameraSpeedSmoothY = pitch;
    // Held weakly, so a slider that outlives the settings does nothing. The handlers take no
    // argument: the slider's new value is not passed on.
    engine::Weak<Settings> settings(&s);
    sensitivity->onValueChanged.addListener([settings](float) {
        if (settings) settings->ChangeSensivity();
    });
    turn->onValueChanged.addListener([settings](float) {
        if (settings) settings->ChangeCameraSpeedSmoothX();
    });
    pitch->onValueChanged.addListener([settings](float) {
        if (settings) settings->ChangeCameraSpeedSmoothY();
    });
}

} // namespace content::ui

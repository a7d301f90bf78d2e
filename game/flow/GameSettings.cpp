/*
 * Ties the settings controls to the stored settings in both directions and loads the game scene
 * for a started or new game. start() fills the controls, applies the stored values and only then
 * attaches the listeners. From there a change to volume, mute, quality or resolution acts on the
 * engine at once, and every change ends in SaveSettings(), which writes the whole set of controls
 * and not just the one that moved.
 */
#include "game/flow/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/achievements/AchievementSystem.h"
#include "game/flow/Notice.h"
#include "game/flow/StoredSettings.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/StoredValues.h"
#include "platform/build_settings/BuildSettings.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/localization/Localization.h"

namespace {
void activate(engine::GameObject* o) {
    if (o) o->setActive(true);
}
// Filling a control must not look like a change by the player: a notification would run the
// handlers and save while other controls still show old values.
void setOn(engine::Toggle* t, bool on) {
    if (t) t->setIsOnWithoutNotify(on);
}
void setValue(engine::Slider* s, float v) {
    if (s) s->setValueWithoutNotify(v);
}
// A toggle that is not set reads as off.
bool on(const engine::Toggle* t) { return t && t->isOn(); }
} // namespace

void GameSettings::start() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (version) version->text = "v " + engine::Application::version();
    // A stored player position is the sign of a game to continue; without one only the play button
    // appears.
    if (store.hasKey(StoreKeys::PlayerPos)) {
        activate(ContinueButton);
        activate(NewGame);
    } else {
        activate(PlayButton);
    }
    if (odometr) odometr->rawValue = StoredValues::odometer();
    // Taken before the stored settings are applied below, because later percentages are worked out
    // from this size.
    prevScreenWidth = engine::Application::screenWidth();
    prevScreenHeight = engine::Application::screenHeight();
    LoadSettings();
    UpdateUI();
    // What the controls show is what holds (also after a new game emptied the store).
    StoredSettings::read().apply();
    if (muteToggle) muteToggle->onValueChanged.addListener([this](bool v) { OnMuteToggleChanged(v); });
    if (soundSlider) soundSlider->onValueChanged.addListener([this](float v) { OnSoundSliderChanged(v); });
    // The three toggles share one handler, which looks at the state of all of them and ignores the
    // value passed in.
    for (engine::Toggle* t : {resolution100Toggle, resolution75Toggle, resolution50Toggle})
        if (t) t->onValueChanged.addListener([this](bool v) { OnResolutionValueChanged(v); });
    for (engine::Toggle* t : {lowQualityToggle, mediumQualityToggle, highQualityToggle})
        if (t) t->onValueChanged.addListener([this](bool v) { OnQualityToggleChanged(v); });
    if (sensitivitySlider) sensitivitySlider->onValueChanged.addListener([this](float v) { OnSensitivitySliderChanged(v); });
    // The tilt settings are only stored here. TiltSteering reads its values when the driven car
    // changes, so a change made during a drive counts from the next one.
    if (tiltToggle) tiltToggle->onValueChanged.addListener([this](bool) { SaveSettings(); });
    if (tiltSensitivitySlider) tiltSensitivitySlider->onValueChanged.addListener([this](float) { SaveSettings(); });
}

void GameSettings::StartGame() { engine().scenes().loadScene(2); }

void GameSettings::StartNewGame() {
    // The saves are cleared before the scene loads, so that it does not start from the old game.
    if (AchievementSystem::instance) AchievementSystem::instance->ClearAllSaves();
    engine().scenes().loadScene(2);
}

void GameSettings::OpenTG() {
    const std::string& link = platform::BuildSettings::current().communityLink;
    // No browser: say so, with the address for the player to type elsewhere.
    if (!engine::Application::openURL(link)) Notice::showNoBrowser(link);
}

// Touches only the controls whose key is in the store; the others keep what they show.
void GameSettings::LoadSettings() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const StoredSettings stored = StoredSettings::read();
    if (store.hasKey(StoreKeys::SoundVolume)) setValue(soundSlider, stored.soundVolume);
    if (store.hasKey(StoreKeys::QualityLevel)) showQuality(stored.qualityLevel);
    if (store.hasKey(StoreKeys::MuteToggle)) setOn(muteToggle, stored.mute);
    if (store.hasKey(StoreKeys::Resolution100Toggle)) setOn(resolution100Toggle, stored.resolution100);
    if (store.hasKey(StoreKeys::Resolution75Toggle)) setOn(resolution75Toggle, stored.resolution75);
    if (store.hasKey(StoreKeys::Resolution50Toggle)) setOn(resolution50Toggle, stored.resolution50);
    if (store.hasKey(StoreKeys::SensitivitySetting)) setValue(sensitivitySlider, stored.sensitivity);
    if (store.hasKey(StoreKeys::TiltSteeringToggle)) setOn(tiltToggle, stored.tiltSteering);
    if (store.hasKey(StoreKeys::TiltSensitivity)) setValue(tiltSensitivitySlider, stored.tiltSensitivity);
}

// Sets every control, including those without a stored key, which get the value
// StoredSettings::read() supplies.
void GameSettings::UpdateUI() {
    const StoredSettings stored = StoredSettings::read();
    setValue(soundSlider, stored.soundVolume);
    showQuality(stored.qualityLevel);
    setOn(muteToggle, stored.mute);
    setOn(resolution100Toggle, stored.resolution100);
    setOn(resolution75Toggle, stored.resolution75);
    setOn(resolution50Toggle, stored.resolution50);
    setValue(sensitivitySlider, stored.sensitivity);
    setOn(tiltToggle, stored.tiltSteering);
    setValue(tiltSensitivitySlider, stored.tiltSensitivity);
}

// Exactly one toggle is on for levels 0 to 2; any other level turns all three off.
void GameSettings::showQuality(int level) {
    setOn(lowQualityToggle, level == 0);
    setOn(mediumQualityToggle, level == 1);
    setOn(highQualityToggle, level == 2);
}

void GameSettings::SaveSettings() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (soundSlider) store.setFloat(StoreKeys::SoundVolume, soundSlider->value());
    // The first toggle found on decides. With none on, as can happen halfway through a switch, the
    // stored level stays as it was.
    if (on(lowQualityToggle)) store.setInt(StoreKeys::QualityLevel, 0);
    else if (on(mediumQualityToggle)) store.setInt(StoreKeys::QualityLevel, 1);
    else if (on(highQualityToggle)) store.setInt(StoreKeys::QualityLevel, 2);
    store.setInt(StoreKeys::MuteToggle, on(muteToggle) ? 1 : 0);
    store.setInt(StoreKeys::Resolution100Toggle, on(resolution100Toggle) ? 1 : 0);
    store.setInt(StoreKeys::Resolution75Toggle, on(resolution75Toggle) ? 1 : 0);
    store.setInt(StoreKeys::Resolution50Toggle, on(resolution50Toggle) ? 1 : 0);
    if (sensitivitySlider) store.setFloat(StoreKeys::SensitivitySetting, sensitivitySlider->value());
    // A screen without the tilt controls leaves their stored values untouched.
    if (tiltToggle) store.setInt(StoreKeys::TiltSteeringToggle, on(tiltToggle) ? 1 : 0);
    if (tiltSensitivitySlider) store.setFloat(StoreKeys::TiltSensitivity, tiltSensitivitySlider->value());
    store.save();
}

void GameSettings::SetResolution(int resolutionPercentage) {
    // The size the 3D view renders at; the window keeps its size and mode (a desktop window
    // stays a window), and the UI stays at the window's own resolution.
    int w = 0, h = 0;
    // The base is the size at the start and not the current one, so going from 75 to 50 percent
    // does not compound the two.
    StoredSettings::resolutionFor(resolutionPercentage, prevScreenWidth, prevScreenHeight, w, h);
    engine::Application::setResolution(w, h, engine::Application::fullScreen());
}

void GameSettings::OnSoundSliderChanged(float) {
    if (soundSlider) engine::AudioSystem::setMasterVolume(soundSlider->value());
    SaveSettings();
}

void GameSettings::OnMuteToggleChanged(bool) {
    engine::AudioSystem::setPause(on(muteToggle));
    SaveSettings();
}

void GameSettings::OnQualityToggleChanged(bool) {
    // With no toggle on, the engine keeps its current level.
    if (on(lowQualityToggle)) engine::Application::setQualityLevel(0);
    else if (on(mediumQualityToggle)) engine::Application::setQualityLevel(1);
    else if (on(highQualityToggle)) engine::Application::setQualityLevel(2);
    SaveSettings();
}

void GameSettings::OnResolutionValueChanged(bool) {
    // Switching can pass through a moment with two toggles on or none, and only a count of one
    // changes the size. Going from 75 to 50, both on gives 2 and nothing happens; when 75 goes off
    // the count is 1 and 50 is applied.
    int count = (on(resolution100Toggle) ? 1 : 0) + (on(resolution75Toggle) ? 1 : 0) + (on(resolution50Toggle) ? 1 : 0);
    if (count == 1) SetResolution(on(resolution100Toggle) ? 100 : on(resolution75Toggle) ? 75 : 50);
    SaveSettings();
}

// No engine call is needed here; the new sensitivity is just stored.
void GameSettings::OnSensitivitySliderChanged(float) { SaveSettings(); }

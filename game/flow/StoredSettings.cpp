/*
 * Gathers the stored settings into one struct and puts part of them into effect. read() fills the
 * struct and apply() hands volume, mute, quality and resolution to the engine; the sensitivity and
 * tilt values are only carried for others to read.
 */
#include "game/flow/StoredSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoredValues.h"

#include <cmath>

StoredSettings StoredSettings::read() {
    StoredSettings s;
    s.soundVolume = StoredValues::soundVolume();
    s.qualityLevel = StoredValues::qualityLevel();
    s.mute = StoredValues::muted();
    s.resolution100 = StoredValues::resolution100();
    s.resolution75 = StoredValues::resolution75();
    s.resolution50 = StoredValues::resolution50();
    // The struct's own default, 8, goes in as the argument.
    s.sensitivity = StoredValues::sensitivity(s.sensitivity);
    s.tiltSteering = StoredValues::tiltSteering();
    s.tiltSensitivity = StoredValues::tiltSensitivity();
    return s;
}

int StoredSettings::resolutionPercent() const {
    int chosen = (resolution100 ? 1 : 0) + (resolution75 ? 1 : 0) + (resolution50 ? 1 : 0);
    // No flag or several flags set is no clear choice, so apply() then leaves the resolution
    // alone.
    if (chosen != 1) return 0;
    return resolution100 ? 100 : resolution75 ? 75 : 50;
}

void StoredSettings::resolutionFor(int percent, int screenWidth, int screenHeight, int& width, int& height) {
    float f = static_cast<float>(percent) / 100.0f;
    // 75 % of 1366 is 1024.5, which becomes 1024 under the default rounding mode.
    width = static_cast<int>(std::nearbyint(f * static_cast<float>(screenWidth)));
    height = static_cast<int>(std::nearbyint(f * static_cast<float>(screenHeight)));
}

void StoredSettings::apply() const {
    engine::AudioSystem::setMasterVolume(soundVolume);
    engine::AudioSystem::setPause(mute);
    // Levels outside 0..2 are skipped here, not clamped.
    if (qualityLevel >= 0 && qualityLevel <= 2) engine::Application::setQualityLevel(qualityLevel);
    // The window keeps its mode; at 100 % the render size follows the window (0 x 0).
    int percent = resolutionPercent();
    if (percent == 100) {
        engine::Application::setResolution(0, 0, engine::Application::fullScreen());
    } else if (percent > 0) {
        int w = 0, h = 0;
        resolutionFor(percent, engine::Application::screenWidth(), engine::Application::screenHeight(), w, h);
        engine::Application::setResolution(w, h, engine::Application::fullScreen());
    }
}

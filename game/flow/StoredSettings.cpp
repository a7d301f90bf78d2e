#include "game/flow/StoredSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoreKeys.h"

#include <cmath>

StoredSettings StoredSettings::read(engine::SettingsStore& store) {
    StoredSettings s;
    s.soundVolume = store.getFloat(StoreKeys::SoundVolume, s.soundVolume);
    s.qualityLevel = store.getInt(StoreKeys::QualityLevel, s.qualityLevel);
    s.mute = store.getInt(StoreKeys::MuteToggle, s.mute ? 1 : 0) == 1;
    s.resolution100 = store.getInt(StoreKeys::Resolution100Toggle, s.resolution100 ? 1 : 0) == 1;
    s.resolution75 = store.getInt(StoreKeys::Resolution75Toggle, s.resolution75 ? 1 : 0) == 1;
    s.resolution50 = store.getInt(StoreKeys::Resolution50Toggle, s.resolution50 ? 1 : 0) == 1;
    s.sensitivity = store.getFloat(StoreKeys::SensitivitySetting, s.sensitivity);
    return s;
}

int StoredSettings::resolutionPercent() const {
    int chosen = (resolution100 ? 1 : 0) + (resolution75 ? 1 : 0) + (resolution50 ? 1 : 0);
    if (chosen != 1) return 0;
    return resolution100 ? 100 : resolution75 ? 75 : 50;
}

void StoredSettings::resolutionFor(int percent, int screenWidth, int screenHeight, int& width, int& height) {
    float f = static_cast<float>(percent) / 100.0f;
    width = static_cast<int>(std::nearbyint(f * static_cast<float>(screenWidth)));
    height = static_cast<int>(std::nearbyint(f * static_cast<float>(screenHeight)));
}

void StoredSettings::apply() const {
    engine::AudioSystem::setMasterVolume(soundVolume);
    engine::AudioSystem::setPause(mute);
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

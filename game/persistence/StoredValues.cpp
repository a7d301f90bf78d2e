#include "game/persistence/StoredValues.h"

#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoreKeys.h"

#include <limits>

namespace StoredValues {
namespace {

engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
bool toggle(const char* key, bool def) { return store().getInt(key, def ? 1 : 0, 0, 1) == 1; }

} // namespace

float soundVolume() { return store().getFloat(StoreKeys::SoundVolume, 1.0f, 0.0f, 1.0f); }
int qualityLevel() { return store().getInt(StoreKeys::QualityLevel, 2, 0, 2); }
bool muted() { return toggle(StoreKeys::MuteToggle, false); }
bool resolution100() { return toggle(StoreKeys::Resolution100Toggle, true); }
bool resolution75() { return toggle(StoreKeys::Resolution75Toggle, false); }
bool resolution50() { return toggle(StoreKeys::Resolution50Toggle, false); }
float sensitivity(float def) { return store().getFloat(StoreKeys::SensitivitySetting, def, 0.0f, 25.0f); }
float odometer() {
    return store().getFloat(StoreKeys::Odometr, 0.0f, 0.0f, std::numeric_limits<float>::max());
}

} // namespace StoredValues

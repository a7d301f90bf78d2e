/*
 * Reads saved settings and player state from one shared store, giving each read its key, default
 * and range. Plain values leave the range check to the store. Fuel takes its own path, reading
 * without a range and deciding here whether to accept, clamp or refuse.
 */
#include "game/persistence/StoredValues.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/storage/SettingsStore.h"
#include "game/persistence/StoreKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StoredValues {
namespace {

engine::SettingsStore& store() { return engine::SettingsStore::shared(); }
// A flag is kept as the integer 0 or 1, so the default is turned into that form before the read.
bool toggle(const char* key, bool def) { return store().getInt(key, def ? 1 : 0, 0, 1) == 1; }

} // namespace

float soundVolume() { return store().getFloat(StoreKeys::SoundVolume, 1.0f, 0.0f, 1.0f); }
int qualityLevel() { return store().getInt(StoreKeys::QualityLevel, 2, 0, 2); }
bool muted() { return toggle(StoreKeys::MuteToggle, false); }
bool resolution100() { return toggle(StoreKeys::Resolution100Toggle, true); }
bool resolution75() { return toggle(StoreKeys::Resolution75Toggle, false); }
bool resolution50() { return toggle(StoreKeys::Resolution50Toggle, false); }
float sensitivity(float def) { return store().getFloat(StoreKeys::SensitivitySetting, def, 0.0f, 25.0f); }
bool tiltSteering() { return toggle(StoreKeys::TiltSteeringToggle, false); }
float tiltSensitivity() { return store().getFloat(StoreKeys::TiltSensitivity, 1.0f, 0.5f, 2.0f); }
float odometer() {
    return store().getFloat(StoreKeys::Odometr, 0.0f, 0.0f, std::numeric_limits<float>::max());
}
// The maximum is both limit and default: with max 100, a stored 120 reads as 100, and so does a
// missing value.
float health(float max) { return store().getFloat(StoreKeys::CurrentHealth, max, 0.0f, max); }
float water(float max) { return store().getFloat(StoreKeys::CurrentDehydration, max, 0.0f, max); }
// Fuel amounts are clamped rather than refused: a full tank may read a rounding above its capacity
// (a canister's amount is stored to one decimal). Anything else out of range is damage: the
// default, with one line naming the key.
namespace {
float fuel(const std::string& fuelKey, float max, float def) {
    constexpr float kRounding = 0.05f;
    // NaN stands for no usable number: it fails both comparisons below and so falls through to the
    // default.
    const float v = store().getFloat(fuelKey, std::numeric_limits<float>::quiet_NaN());
    // With max 20, a stored 20.04 gives 20, while 20.2 is refused.
    if (v >= 0.0f && v <= max + kRounding) return std::min(v, max);
    // An absent key is normal and takes the default without a log line.
    if (store().hasKey(fuelKey))
        engine::Log::error(fuelKey + ": the stored fuel " +
                           (std::isnan(v) ? std::string("is not a number") : "of " + engine::numberToText(v) + " is outside 0 to " + engine::numberToText(max)) +
                           ", " + engine::numberToText(def) + " used");
    return def;
}
} // namespace

float canisterVolume(const std::string& fuelKey, float maxVolume, float def) { return fuel(fuelKey, maxVolume, def); }
float carFuel(const std::string& fuelKey, float capacity) { return fuel(fuelKey, capacity, 0.0f); }

} // namespace StoredValues

#pragma once
// The checked reads of the stored settings and the odometer: every reader goes through these,
// so each value's range is written down once. A stored value that is not finite, is outside its
// range or of another type gives the default, with one log line from the store.
#include <string>

namespace StoredValues {

float soundVolume();         // "soundVolume", 0 to 1, default 1
int qualityLevel();          // "qualityLevel", 0 to 2, default 2
bool muted();                // "muteToggle", 0 or 1, default 0
bool resolution100();        // "resolution100Toggle", 0 or 1, default 1
bool resolution75();         // "resolution75Toggle", 0 or 1, default 0
bool resolution50();         // "resolution50Toggle", 0 or 1, default 0
float sensitivity(float def = 8.0f); // "SensitivitySetting", 0 to 25
bool tiltSteering();         // "tiltSteeringToggle", 0 or 1, default 0
float tiltSensitivity();     // "tiltSensitivity", 0.5 to 2, default 1
float odometer();            // "odometr", finite and not negative, default 0
float health(float max);     // "currentHealth", 0 to max, default max
float water(float max);      // "currentDehydration", 0 to max, default max
// A canister's saved volume under fuelKey, 0..maxVolume (a rounding above it reads as full);
// def when absent, and with one line naming the key when not a number, out of range or of
// another type.
float canisterVolume(const std::string& fuelKey, float maxVolume, float def);
// A car's saved fuel level under fuelKey, the same way; 0 when absent or refused.
float carFuel(const std::string& fuelKey, float capacity);

} // namespace StoredValues

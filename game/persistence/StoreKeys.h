#pragma once
// Every key of the two stores. Fixed keys are constants; composed keys are built here and
// nowhere else, so no key text is typed twice.
#include <string>

namespace StoreKeys {

// Stored-settings store.
inline constexpr const char* PlayerPos = "PlayerPos";
inline constexpr const char* Odometr = "odometr";
inline constexpr const char* CurrentHealth = "currentHealth";
inline constexpr const char* CurrentDehydration = "currentDehydration";
inline constexpr const char* ExitFirstCar = "ExitFirstCar";
inline constexpr const char* FirstCarHint = "FirstCarHint"; // the first car's hint was shown in this world
inline constexpr const char* SoundVolume = "soundVolume";
inline constexpr const char* QualityLevel = "qualityLevel";
inline constexpr const char* MuteToggle = "muteToggle";
inline constexpr const char* Resolution100Toggle = "resolution100Toggle";
inline constexpr const char* Resolution75Toggle = "resolution75Toggle";
inline constexpr const char* Resolution50Toggle = "resolution50Toggle";
inline constexpr const char* SensitivitySetting = "SensitivitySetting";
inline constexpr const char* TiltSteeringToggle = "tiltSteeringToggle";
inline constexpr const char* TiltSensitivity = "tiltSensitivity";
// Where the player put the HUD's controls, walking and driving: "shape:layout;shape:layout"
// (game/layout/StoredLayouts).
inline constexpr const char* TouchLayoutOnFoot = "touchLayoutOnFoot";
inline constexpr const char* TouchLayoutAtTheWheel = "touchLayoutAtTheWheel";
// The player's settings, which a new game keeps: the decimal ones, the whole-number ones and the texts.
inline constexpr const char* kFloatSettings[] = {SoundVolume, SensitivitySetting, TiltSensitivity};
inline constexpr const char* kIntSettings[] = {QualityLevel, MuteToggle, Resolution100Toggle, Resolution75Toggle,
                                               Resolution50Toggle, TiltSteeringToggle};
inline constexpr const char* kTextSettings[] = {TouchLayoutOnFoot, TouchLayoutAtTheWheel};

// "itemID_" r "_index_" p: placement text of a pooled item copy.
inline std::string item(int row, int poolIndex) {
    return "itemID_" + std::to_string(row) + "_index_" + std::to_string(poolIndex);
}
// "fuel_itemID_" r "_index_" p: a fuel canister copy's volume.
inline std::string itemFuel(int row, int poolIndex) { return "fuel_" + item(row, poolIndex); }
// "Car" k: placement text of the car made from car record k.
inline std::string car(int record) { return "Car" + std::to_string(record); }
// C n: placement text of body part n of the car saved as C.
inline std::string carPart(const std::string& carNameInPrefs, int slot) {
    return carNameInPrefs + std::to_string(slot);
}
// C "_fuel": the car's fuel level.
inline std::string carFuel(const std::string& carNameInPrefs) { return carNameInPrefs + "_fuel"; }

// Tamper-resistant store: "Achievement_" name.
inline std::string achievement(const std::string& nameAchievement) { return "Achievement_" + nameAchievement; }

} // namespace StoreKeys

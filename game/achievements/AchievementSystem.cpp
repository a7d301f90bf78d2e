/*
 * Keeps each achievement's completion as a flag in the list and as an entry in the secure store.
 * The flags are raised from the store at start, and a completion sets both and saves at once. The
 * new-game reset collects what must survive from both stores before wiping either, then writes it
 * back; the flags in the list stay as they are.
 */
#include "game/achievements/AchievementSystem.h"

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "game/ads/AnalyticsManager.h"
#include "game/flow/GameModeManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/StoredValues.h"
#include "platform/hud_kit/Odometer.h"
#include "platform/secure_prefs/SecurePrefs.h"

#include <cstdint>
#include <utility>
#include <vector>

AchievementSystem* AchievementSystem::instance = nullptr;

void AchievementSystem::awake() {
    // The first one to awake stays the shared instance; a later one is neither registered here nor
    // kept across scene loads.
    if (instance) return;
    instance = this;
    gameObject().dontDestroyOnLoad();
}

void AchievementSystem::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the registered one.
    if (instance == this) instance = nullptr;
}

void AchievementSystem::start() {
    platform::SecurePrefs& secure = platform::SecurePrefs::shared();
    // The entry's presence alone counts, not its value; a flag already true in the list stays true
    // without one.
    for (Achievement& a : Achievemnts)
        if (secure.hasKey(StoreKeys::achievement(a.nameAchievement))) a.isCompleted = true;
}

void AchievementSystem::complete(Achievement& a) {
    a.isCompleted = true;
    platform::SecurePrefs& secure = platform::SecurePrefs::shared();
    secure.setBool(StoreKeys::achievement(a.nameAchievement), true);
    secure.save();
}

void AchievementSystem::CompleteAchievement(const std::string& nameAchievement) {
    // The first match wins, and an unknown name changes nothing.
    for (Achievement& a : Achievemnts)
        if (a.nameAchievement == nameAchievement) {
            complete(a);
            return;
        }
}

void AchievementSystem::CompleteAchievement(int index) {
    if (index < 0 || index >= static_cast<int>(Achievemnts.size())) return;
    complete(Achievemnts[static_cast<std::size_t>(index)]);
}

void AchievementSystem::ClearAllSaves() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    platform::SecurePrefs& secure = platform::SecurePrefs::shared();

    // With build index 1 active the distance comes from the store, otherwise from the live
    // odometer; with neither it stays 0.
    float kept = 0.0f;
    if (engine().scenes().activeBuildIndex() == 1) kept = StoredValues::odometer();
    else if (GameModeManager::instance && GameModeManager::instance->odometr)
        kept = GameModeManager::instance->odometr->rawValue;

    // The player's settings are not part of the world: they come through a new game as they were.
    std::vector<std::pair<const char*, float>> floats;
    std::vector<std::pair<const char*, std::int32_t>> ints;
    std::vector<std::pair<const char*, std::string>> texts;
    // Only settings that are present are carried over, so one never stored stays absent after the
    // reset.
    for (const char* key : StoreKeys::kFloatSettings)
        if (store.hasKey(key)) floats.emplace_back(key, store.getFloat(key));
    for (const char* key : StoreKeys::kIntSettings)
        if (store.hasKey(key)) ints.emplace_back(key, store.getInt(key));
    for (const char* key : StoreKeys::kTextSettings)
        if (store.hasKey(key)) texts.emplace_back(key, store.getString(key));

    // The store decides here, not isCompleted; an entry whose name is not in the list is lost in
    // the wipe.
    std::vector<std::string> keys;
    for (const Achievement& a : Achievemnts) {
        std::string key = StoreKeys::achievement(a.nameAchievement);
        if (secure.hasKey(key)) keys.push_back(key);
    }

    // Each store is wiped and refilled in memory and written by one save, so a process killed
    // at any moment leaves either the old contents or the reset ones: the kept achievements and
    // odometer are never on disk only in memory.
    secure.deleteAll();
    for (const std::string& key : keys) secure.setBool(key, true);
    secure.save();
    store.deleteAll();
    store.setFloat(StoreKeys::Odometr, kept);
    for (const auto& [key, value] : floats) store.setFloat(key, value);
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : texts) store.setString(key, value);
    store.save();

    if (AnalyticsManager::instance) AnalyticsManager::instance->ReportEvent("StartedNewGame");
}

/*
 * Carries a run's starting conditions into a recording and back. recordingHeader copies both
 * stores into one list, tagging each value with its store's number, and restoreStores uses the tag
 * to put it back. Changing those numbers would misplace the values of existing recordings.
 */
#include "app/Recording.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"

namespace app {
namespace {
constexpr int kSettingsStore = 0;
constexpr int kSecureStore = 1;
} // namespace

engine::RecordingHeader recordingHeader(std::uint64_t seed, int scene) {
    engine::RecordingHeader h;
    h.version = engine::Application::version();
    h.seed = seed;
    h.screenWidth = engine::Application::screenWidth();
    h.screenHeight = engine::Application::screenHeight();
    h.accelerometer = engine::Input::hasAccelerometer();
    h.scene = scene;
    for (const engine::SettingsStore::Row& row : engine::SettingsStore::shared().rows())
        h.stored.push_back({kSettingsStore, row.key, std::visit([](const auto& v) -> decltype(engine::RecordedValue::value) { return v; }, row.value)});
    for (const auto& [key, on] : platform::SecurePrefs::shared().entries()) h.stored.push_back({kSecureStore, key, on});
    return h;
}

// Versions must match exactly, so "1.2" does not play on "1.2.0"; two empty versions count as
// equal.
std::string refusal(const engine::RecordingHeader& header, const std::string& path, const std::string& buildVersion) {
    if (header.version == buildVersion) return {};
    return path + " was recorded by version " + (header.version.empty() ? "(none)" : header.version) +
           " of the game and this is " + (buildVersion.empty() ? "(none)" : buildVersion) + ": it cannot be replayed";
}

void restoreStores(const engine::RecordingHeader& header) {
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    platform::SecurePrefs& secure = platform::SecurePrefs::shared();
    // Without clearing, keys absent from the recording would survive into the replay.
    settings.deleteAll();
    secure.deleteAll();
    for (const engine::RecordedValue& v : header.stored) {
        // A value with an unknown store number, or a type its store does not take here, is skipped
        // without a message.
        if (v.store == kSecureStore) {
            if (auto* on = std::get_if<bool>(&v.value)) secure.setBool(v.key, *on);
        } else if (v.store == kSettingsStore) {
            if (auto* i = std::get_if<std::int32_t>(&v.value)) settings.setInt(v.key, *i);
            else if (auto* f = std::get_if<float>(&v.value)) settings.setFloat(v.key, *f);
            else if (auto* s = std::get_if<std::string>(&v.value)) settings.setString(v.key, *s);
        }
    }
    settings.save();
    secure.save();
}

} // namespace app

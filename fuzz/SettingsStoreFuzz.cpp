// The settings store's file: whatever bytes are in settings.db, opening the store never crashes,
// the checked reads give values within their ranges, and the store can still save and read back.
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

namespace {

std::string validStore() {
    fuzz::clearScratch();
    const std::string path = fuzz::scratch() + "/settings.db";
    {
        engine::SettingsStore store(path);
        store.setString("PlayerPos", "1.5|0|-3");
        store.setFloat("soundVolume", 0.5f);
        store.setFloat("SensitivitySetting", 8.0f);
        store.setInt("qualityLevel", 1);
        store.setInt("muteToggle", 1);
        store.setString("Car0", "1|2|3#0|90|0");
        store.save();
    }
    std::string bytes = fuzz::readFile(path);
    fuzz::clearScratch();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Log::setStderrEnabled(false);
    fuzz::seedCorpus(*argc, *argv, {validStore()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearScratch();
    const std::string path = fuzz::scratch() + "/settings.db";
    fuzz::writeFile(path, data, size);
    {
        engine::SettingsStore store(path);
        const float sensitivity = store.getFloat("SensitivitySetting", 8.0f, 0.0f, 25.0f);
        const float volume = store.getFloat("soundVolume", 1.0f, 0.0f, 1.0f);
        const int quality = store.getInt("qualityLevel", 2, 0, 2);
        if (!(sensitivity >= 0.0f && sensitivity <= 25.0f) || !(volume >= 0.0f && volume <= 1.0f) || quality < 0 ||
            quality > 2)
            fuzz::fail("a checked read gave a value outside its range");
        store.getString("PlayerPos");
        store.getFloat("odometr");
        store.setInt("muteToggle", 0);
        // A file of a newer version is only read: it saves nothing.
        if (!store.save()) return 0;
    }
    // Whatever it was, the store that opens next keeps what was saved.
    engine::SettingsStore again(path);
    if (again.getInt("muteToggle", -1) != 0) fuzz::fail("a saved value did not read back");
    return 0;
}

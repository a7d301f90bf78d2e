// The build settings file: whatever it holds, reading it never crashes and no log line ever
// shows the keys it holds.
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "platform/build_settings/BuildSettings.h"

// Runs once before the inputs. The seeds are a complete file, one that breaks off in an unclosed
// array after a key, and one with only an unrelated table.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    engine::Log::setStderrEnabled(false);
    fuzz::seedCorpus(*argc, *argv,
                     {"version = \"1.4\"\nanalytics_key = \"analytics-secret\"\nads_app_key = \"ads-secret\"\n"
                      "community_link = \"https://example.org/channel\"\n",
                      "analytics_key = \"analytics-secret\"\nversion = [1, 2\n", "[table]\nkey = 'x'\n"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch() + "/build_settings.toml";
    fuzz::writeFile(path, data, size);
    // Created before the load, so that the lines logged while reading can be searched.
    engine::LogCapture log;
    const platform::BuildSettings settings = platform::BuildSettings::load(path);
    for (const std::string* secret : {&settings.analyticsKey, &settings.adsAppKey}) {
        // A very short key, such as a single letter, could turn up in ordinary log wording by
        // chance and fail the run wrongly.
        if (secret->size() < 8) continue;
        for (const auto& line : log.lines())
            if (line.text.find(*secret) != std::string::npos) fuzz::fail("a key of the build was logged");
    }
    return 0;
}

/*
 * Parses a TOML file into a settings value and holds one copy for the whole process. load() just
 * returns what it read, so current() gives the defaults until setCurrent() has been called with a
 * result.
 */
#include "platform/build_settings/BuildSettings.h"

#include "engine/core/Log.h"

#include <toml++/toml.h>

namespace platform {
namespace {
BuildSettings& slot() {
    static BuildSettings s;
    return s;
}
} // namespace

BuildSettings BuildSettings::load(const std::string& path) {
    BuildSettings s;
    toml::table t;
    try {
        t = toml::parse_file(path);
    } catch (const toml::parse_error&) {
        // The message may quote the file, which holds keys: say only where it failed.
        engine::Log::error("Build settings could not be read from " + path);
        return s;
    }
    // An absent entry falls back: version stays "0.1.0", while the other three become empty
    // strings.
    s.version = t["version"].value_or(s.version);
    s.analyticsKey = t["analytics_key"].value_or(std::string());
    s.adsAppKey = t["ads_app_key"].value_or(std::string());
    s.communityLink = t["community_link"].value_or(std::string());
    return s;
}

const BuildSettings& BuildSettings::current() { return slot(); }
void BuildSettings::setCurrent(BuildSettings s) { slot() = std::move(s); }

} // namespace platform

#pragma once
// Settings of the build, read once at start from a TOML file shipped next to the game:
// version, analytics key, ad network application key and the community channel link.
// The keys are secrets of the build: they are never logged.
#include <string>

namespace platform {

struct BuildSettings {
    std::string version = "0.1.0";
    std::string analyticsKey;
    std::string adsAppKey;
    std::string communityLink;

    // Reads the file; missing values keep their defaults. A file that cannot be read or parsed
    // leaves every default and logs one error line (without the file's contents).
    static BuildSettings load(const std::string& path);
    // The settings the game started with.
    static const BuildSettings& current();
    static void setCurrent(BuildSettings s);
};

} // namespace platform

/*
 * Writes small TOML files into a temporary folder, loads them with BuildSettings::load and
 * compares the fields while a LogCapture collects what is logged. One capture spans the whole
 * test, so its line count adds up from load to load.
 */
#include "platform/build_settings/BuildSettings.h"

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using platform::BuildSettings;

TEST(BuildSettings, ReadsTheFileAndNeverLogsItsKeys) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("b.toml")) << "version = \"1.4\"\nanalytics_key = \"secret-a\"\nads_app_key = \"secret-b\"\n"
                                         "community_link = \"https://example.org/c\"\n";
    engine::Log::setStderrEnabled(false);
    engine::LogCapture cap;
    BuildSettings s = BuildSettings::load(dir.file("b.toml"));
    EXPECT_EQ(s.version, "1.4");
    EXPECT_EQ(s.analyticsKey, "secret-a");
    EXPECT_EQ(s.adsAppKey, "secret-b");
    EXPECT_EQ(s.communityLink, "https://example.org/c");
    EXPECT_TRUE(cap.lines().empty());

    // A broken file: defaults, one error line, and nothing of the file's text in it.
    std::ofstream(dir.file("bad.toml")) << "analytics_key = \"secret-c\nversion = \n";
    // The quoted value of analytics_key is not closed on its line, so the parse fails as a whole:
    // version takes its default and the key stays empty instead of holding half a value.
    BuildSettings bad = BuildSettings::load(dir.file("bad.toml"));
    EXPECT_EQ(bad.version, "0.1.0");
    EXPECT_TRUE(bad.analyticsKey.empty());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0].text.find("secret"), std::string::npos);

    BuildSettings missing = BuildSettings::load(dir.file("none.toml"));
    EXPECT_TRUE(missing.communityLink.empty());
    engine::Log::setStderrEnabled(true);
}

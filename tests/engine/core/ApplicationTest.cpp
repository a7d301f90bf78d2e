#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
std::vector<std::string> g_opened;
bool recordOpen(const std::string& url) {
    g_opened.push_back(url);
    return true;
}
} // namespace

TEST(Application, OpensOnlyWebAddressesAsOneArgument) {
    Application::setUrlOpener(&recordOpen);
    Log::setStderrEnabled(false);
    LogCapture cap;
    EXPECT_TRUE(Application::openURL("https://example.org/channel"));
    EXPECT_TRUE(Application::openURL("http://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.org; rm -rf /", "", "ftp://x"})
        EXPECT_FALSE(Application::openURL(bad)) << bad;
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.org/channel", "http://example.org"}));
    EXPECT_EQ(cap.errorCount(), 5);
    Log::setStderrEnabled(true);
    Application::setUrlOpener(nullptr);
}

TEST(Application, ScreenshotRequestIsTakenOnce) {
    Application::captureScreenshot("/tmp/x.png");
    EXPECT_EQ(Application::takeScreenshotRequest(), std::optional<std::string>("/tmp/x.png"));
    EXPECT_FALSE(Application::takeScreenshotRequest().has_value());
}

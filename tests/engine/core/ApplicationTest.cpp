#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {
// Filled by recordOpen in place of launching a browser; the opener is a plain function pointer, so
// the record has to be a global.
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
    EXPECT_TRUE(Application::openURL("HTTPS://Example.org/Channel"));
    EXPECT_TRUE(Application::openURL("Http://example.org"));
    // Other schemes, a space with shell text, an empty string and control characters. The explicit
    // length of 16 keeps the zero byte and the b after it, which a plain literal would cut off.
    const std::vector<std::string> bad = {"file:///etc/passwd", "javascript:alert(1)", "https://a.org; rm -rf /", "",
                                          "ftp://x", "https://a.org/\x01x", "https://a.org/\x7f", "https://a.org/\nb",
                                          "https://a.org/\tb", "HTTPSX://a.org", std::string("https://a.org/\0b", 16)};
    for (const std::string& url : bad) EXPECT_FALSE(Application::openURL(url)) << url;
    // Accepted addresses arrive unchanged, upper case included, and none of the refused ones got
    // through.
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://example.org/channel", "http://example.org",
                                                  "HTTPS://Example.org/Channel", "Http://example.org"}));
    EXPECT_EQ(cap.errorCount(), static_cast<int>(bad.size()));
    Log::setStderrEnabled(true);
    Application::setUrlOpener(nullptr);
}

TEST(Application, ScreenshotRequestIsTakenOnce) {
    Application::captureScreenshot("/tmp/x.png");
    EXPECT_EQ(Application::takeScreenshotRequest(), std::optional<std::string>("/tmp/x.png"));
    // The first call took the request out, so one request gives one picture.
    EXPECT_FALSE(Application::takeScreenshotRequest().has_value());
}

TEST(Application, TheDataFolderIsOwnerOnlyWhateverTheUmask) {
    testing_support::TempDir dir;
    // A mask of 0 removes no permissions, 022 would leave folders readable by others, and 0277
    // takes even the owner's write bit, so the mode cannot be left to the mask.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        const std::string parent = dir.file("m" + std::to_string(mask));
        Application::setDataPath(parent + "/data");
        // The umask belongs to the whole process, so it is changed for this one call and restored
        // before an assertion can leave the test.
        const mode_t previous = umask(mask);
        const std::string path = Application::dataPath();
        umask(previous);
        for (const std::string& folder : {parent, path}) {
            struct stat st {};
            ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << folder << " under umask " << mask;
        }
    }
    Application::setDataPath("");
}

// A folder that already exists is made owner-only only when it is the game's own: the default
// per-user folder owned by this user. A folder given with --data-dir that the game did not make
// (/tmp, a shared folder) keeps its mode, and the game says once that others can reach it.
TEST(Application, AnExistingDataFolderIsMadeOwnerOnlyOnlyWhenItIsTheGamesOwn) {
    struct Case {
        const char* name;
        bool isDefault;    // the per-user default (XDG_DATA_HOME/roadside), else a given folder
        mode_t mode;       // of the folder before the game starts
        mode_t after;      // of the folder once the game has it
        bool saysSo;       // one line that others can reach it
    };
    const Case cases[] = {
        {"default, open to others", true, 0755, 0700, false},
        {"default, already owner-only", true, 0700, 0700, false},
        {"given, open to others", false, 0755, 0755, true},
        {"given, like /tmp", false, 01777, 01777, true},
        {"given, owner-only", false, 0700, 0700, false},
    };
    testing_support::TempDir dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string xdgBefore = xdg ? xdg : "";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = dir.file("home" + std::to_string(++n));
        const std::string folder = c.isDefault ? home + "/roadside" : dir.file("given" + std::to_string(n));
        std::filesystem::create_directories(folder);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        Application::setDataPath(c.isDefault ? "" : folder);
        LogCapture log;
        for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(Application::dataPath(), folder);
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        int lines = 0;
        for (const auto& line : log.lines())
            if (line.text.find("can be reached by other users") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.saysSo ? 1 : 0);
    }
    if (xdg) setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    Application::setDataPath("");
}

// The real opener, with a stand-in xdg-open on the PATH that lists the descriptors it was given.
TEST(Application, TheBrowserOpenerGetsNoneOfTheGamesFiles) {
    testing_support::TempDir dir;
    const std::string listing = dir.file("fds.txt");
    const std::string finished = dir.file("finished");
    ASSERT_EQ(mkfifo(finished.c_str(), 0600), 0);
    {
        std::ofstream script(dir.file("xdg-open"));
        script << "#!/bin/sh\nls -l /proc/self/fd > " << listing << "\necho done > " << finished << "\n";
    }
    std::filesystem::permissions(dir.file("xdg-open"), std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
    Log::openFile(dir.file("game.log"));
    std::ofstream open(dir.file("open-file"));
    // Opened before the opener runs, so its line is waited for rather than raced.
    const int done = ::open(finished.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(done, 0);
    Application::setUrlOpener(nullptr);
    EXPECT_TRUE(Application::openURL("https://example.org"));
    // The opener's line ends the wait; the bound only turns an opener that never runs into a
    // failure instead of a hang (it runs in about 10 ms on a quiet machine).
    pollfd p{done, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 60000), 1) << "the opener did not finish";
    ::close(done);
    setenv("PATH", oldPath.c_str(), 1);
    Log::closeFile();
    std::stringstream fds;
    fds << std::ifstream(listing).rdbuf();
    ASSERT_NE(fds.str().find(listing), std::string::npos) << "the opener did not run: " << fds.str();
    EXPECT_EQ(fds.str().find("game.log"), std::string::npos) << fds.str();
    EXPECT_EQ(fds.str().find("open-file"), std::string::npos) << fds.str();
}

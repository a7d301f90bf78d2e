// The store and file fault table (tests/app/StoreFaultCases): every row runs the real game in a
// child process of its own, with a deadline (a file that blocks the game fails the row instead of
// hanging the run).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/app/StoreFaultCases.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace store_faults;

namespace {

class StoreFaultsTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StoreFaultsTest, SaysWhatIsWrongAndKeepsWhatItCan) {
    const FaultCase& c = faultCases()[GetParam()];
    SCOPED_TRACE(c.fault);
    testing_support::TempDir dataDir, buildDir;
    const std::string buildSettings = buildDir.file("build_settings.toml");
    std::ofstream(buildSettings) << (c.analytics ? "analytics_key = \"test-key\"\n" : "");
    testing_support::ChildProcess child([&](int fd) {
        engine::Log::setStderrEnabled(false);
        return testing_support::sendText(fd, runCase(c, dataDir.path(), buildSettings)) ? 0 : 1;
    });
    ASSERT_TRUE(child.started());
    // A file that blocks the game would hang the row: it fails at the deadline instead.
    std::string result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < deadline)
        finished = !child.read(result, std::chrono::milliseconds(200));
    if (!finished) child.kill();
    const int status = child.wait();
    ASSERT_TRUE(finished) << "the game hung with " << c.fault;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game crashed with " << c.fault << ": " << result;
    if (result.starts_with("skip: ")) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "") << c.fault;
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultsTest, ::testing::Range<std::size_t>(0, faultCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& p) { return std::string(faultCases()[p.param].name); });

} // namespace

// Every file the running game holds open in its data folder (stores, key, log, outbox) is
// close-on-exec, so none of them passes to a program it starts.
TEST(StoreFiles, EveryFileTheGameOpensIsCloseOnExec) {
    testing_support::TempDir dataDir, buildDir;
    const std::string buildSettings = buildDir.file("build_settings.toml");
    std::ofstream(buildSettings) << "analytics_key = \"test-key\"\n";
    engine::Log::setStderrEnabled(false);
    {
        Scenario s(dataDir.path(), buildSettings);
        ASSERT_TRUE(s.startToMenu());
        s.e().scenes().loadScene(2);
        s.e().stepFrames(5);
        int inFolder = 0;
        for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(fd.path(), ec).string();
            if (ec || !target.starts_with(dataDir.path())) continue;
            ++inFolder;
            const int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
            EXPECT_TRUE(flags >= 0 && (flags & FD_CLOEXEC)) << target;
        }
        EXPECT_GE(inFolder, 4) << "the stores, the log and the outbox are open";
    }
    engine::Log::setStderrEnabled(true);
}

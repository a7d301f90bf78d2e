/*
 * Checks how a screenshot gets its file name and how key presses turn into capture requests. The
 * controller only leaves a request with the application; the probe takes it during rendering and
 * writes a small file, so the tests can count the files and check their folder.
 */
#include "game/flow/ScreenshotController.h"

#include "tests/game/GameFixture.h"

#include <filesystem>
#include <fstream>

namespace {
// Stands in for the renderer: fulfils capture requests at render time by writing a file.
struct CaptureProbe : engine::Subsystem {
    std::vector<std::string> written;
    void render() override {
        if (auto path = engine::Application::takeScreenshotRequest()) {
            std::ofstream(*path) << "png";
            written.push_back(*path);
        }
    }
};
} // namespace

TEST(ScreenshotName, FollowsTheDatePattern) {
    std::tm tm{};
    // In std::tm years count from 1900 and months from zero, so month 2 is March, the 03 in the
    // name.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 17;
    tm.tm_min = 5;
    tm.tm_sec = 42;
    // A negative value lets mktime work out daylight saving itself, so the hour stays 17 in any
    // time zone.
    tm.tm_isdst = -1;
    EXPECT_EQ(ScreenshotController::fileNameFor(std::mktime(&tm)), "Screenshot_2024-03-09_17-05-42.png");
}

using ScreenshotTest = testing_support::GameFixture;

TEST_F(ScreenshotTest, TwoPressesInConsecutiveFramesMakeOneFile) {
    CaptureProbe probe;
    e.addSubsystem(&probe);
    e.createObject("shots")->addComponent<ScreenshotController>();
    e.step();
    input.keyDown(engine::KeyCode::F12);
    e.step();
    // Up and down arrive with no frame between them, so the second press falls in the frame right
    // after the first.
    input.keyUp(engine::KeyCode::F12);
    input.keyDown(engine::KeyCode::F12);
    e.stepFrames(4);
    ASSERT_EQ(probe.written.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(probe.written[0]));
    EXPECT_EQ(std::filesystem::path(probe.written[0]).parent_path(), std::filesystem::path(dir.path()) / "Screenshots");
    input.keyUp(engine::KeyCode::F12);
    e.step();
    input.keyDown(engine::KeyCode::F12);
    e.stepFrames(4);
    EXPECT_EQ(probe.written.size(), 2u) << "a later press takes another";
    // The probe lives on this function's stack, so it must leave the engine before it goes out of
    // scope.
    e.removeSubsystem(&probe);
}

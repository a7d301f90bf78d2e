#include "engine/core/Log.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

TEST(Log, PassesUtf8AndColourTagsThroughUntouched) {
    Log::setStderrEnabled(false);
    LogCapture cap;
    const char* lines[] = {"<color=green>Find SpawnCar</color>", "Машина найдена", "已完成"};
    for (const char* l : lines) Log::info(l);
    Log::error("Ошибка");
    ASSERT_EQ(cap.lines().size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cap.lines()[static_cast<std::size_t>(i)].text, lines[i]);
    EXPECT_EQ(cap.lines()[3].level, LogLevel::Error);
    EXPECT_EQ(cap.errorCount(), 1);
    Log::setStderrEnabled(true);
}

TEST(Log, FileIsRotatedSoItCannotGrowWithoutBound) {
    testing_support::TempDir dir;
    Log::setStderrEnabled(false);
    std::string path = dir.file("game.log");
    Log::openFile(path, 1000);
    for (int i = 0; i < 500; ++i) Log::info("line number " + std::to_string(i) + " Привет");
    Log::closeFile();
    Log::setStderrEnabled(true);
    auto size = std::filesystem::file_size(path);
    EXPECT_LE(size, 1100u);
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1100u);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("line number 499 Привет"), std::string::npos);
}

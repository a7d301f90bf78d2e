// The game's own replay, run as a player runs it (roadside --headless --replay FILE): the
// committed recording of a typical play ends in the same state every time, and a recording the
// build cannot play is refused with one line and nothing run.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

struct GameRun {
    int status = -1;
    std::string out, err;
};

GameRun roadside(const std::string& args, const testing_support::TempDir& dir) {
    GameRun r;
    const std::string errFile = dir.file("stderr.txt");
    const std::string command = std::string(ROADSIDE_BIN) + " " + args + " 2>" + errFile;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;) r.out.append(buffer.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

std::string field(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

const std::string kTypicalPlay = std::string(ROADSIDE_TEST_DATA) + "/typical-play.rsinput";

TEST(Replay, TheTypicalPlayEndsInTheSameStateEveryTime) {
    testing_support::TempDir dir;
    std::string checksums[2];
    for (std::string& checksum : checksums) {
        const GameRun r = roadside("--headless --replay " + kTypicalPlay, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        checksum = field(r.out, "state checksum: ([0-9a-f]{16})");
        ASSERT_FALSE(checksum.empty()) << r.out;
        std::printf("typical play replayed: state checksum %s\n", checksum.c_str());
        // The recorded play still plays through: the car driven down the road (odometer units
        // of 100 m), the water drunk. When the game changes what the same touches do, record the
        // play again with record_typical_play.
        EXPECT_GT(std::stof(field(r.out, "odometer ([0-9.]+)")), 30.0f) << r.out;
        EXPECT_GT(std::stoi(field(r.out, "frames: ([0-9]+)")), 20000) << r.out;
    }
    EXPECT_EQ(checksums[0], checksums[1]);
}

TEST(Replay, ARecordingThisBuildCannotPlayIsRefusedWithOneLine) {
    testing_support::TempDir dir;
    std::ifstream in(kTypicalPlay, std::ios::binary);
    std::string file(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(file.substr(8, 6), std::string("\x05") + "0.1.0") << "the version follows the file's mark";
    std::string older = file;
    older.replace(9, 5, "0.0.9");
    std::ofstream(dir.file("older.rsinput"), std::ios::binary) << older;
    std::ofstream(dir.file("notes.txt")) << "not a recording\n";
    std::filesystem::create_directories(dir.file("used")); // a folder with a store in it
    std::ofstream(dir.file("used/settings.db")) << "x";

    struct Case {
        std::string args, says;
    };
    const Case cases[] = {
        {"--headless --replay " + dir.file("older.rsinput"), "was recorded by version 0.0.9 of the game and this is 0.1.0"},
        {"--headless --replay " + dir.file("notes.txt"), "is not an input recording"},
        {"--headless --replay " + dir.file("none.rsinput"), "cannot be read"},
        {"--headless --replay " + kTypicalPlay + " --data-dir " + dir.file("used"), "is not empty"},
        {"--replay " + kTypicalPlay, "add --headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const GameRun r = roadside(c.args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

} // namespace

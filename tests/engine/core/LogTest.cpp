#include "engine/core/Log.h"

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Lines reuse their buffers: a sink that logs from inside a line, or a line of pieces whose
// pieces are themselves earlier lines' text, must still see every line whole.
TEST(Log, LinesOfPiecesAndLinesLoggedFromASinkArriveWhole) {
    Log::setStderrEnabled(false);
    LogCapture cap;
    int inner = Log::addSink([](const LogLine& line) {
        if (line.text.rfind("outer", 0) == 0) Log::info({"inner after ", line.text});
    });
    const std::string long1(40, 'a'), long2(70, 'b');
    Log::info({"outer ", long1, " ", long2});
    Log::error({"Used - (", "1.5", ", ", "0", ")"});
    Log::removeSink(inner);
    std::vector<std::string> texts;
    for (const LogLine& l : cap.lines()) texts.push_back(l.text);
    const std::string outer = "outer " + long1 + " " + long2;
    // The capture was added first, so it hears the outer line before the inner one is written.
    EXPECT_EQ(texts, (std::vector<std::string>{outer, "inner after " + outer, "Used - (1.5, 0)"}));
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

namespace {

struct LogFileCase {
    const char* name;
    // Puts something at the log's path before it opens.
    bool (*make)(const std::string& path);
    bool opens;    // lines reach it
    bool rotates;  // it is renamed to path.1 when full
};

bool nothing(const std::string&) { return true; }
bool fifoWithoutReader(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
bool folder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }
bool linkToDevNull(const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }

class LogFileTest : public ::testing::TestWithParam<LogFileCase> {};

// Whatever sits at the log's path, opening never blocks, and only a regular file is rotated.
TEST_P(LogFileTest, OpensWithoutBlockingAndRotatesOnlyARegularFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("game.log");
    ASSERT_TRUE(GetParam().make(path));
    Log::setStderrEnabled(false);
    LogCapture cap;
    Log::openFile(path, 200);
    for (int i = 0; i < 20; ++i) Log::info("line number " + std::to_string(i));
    Log::closeFile();
    Log::setStderrEnabled(true);
    int cannotOpen = 0;
    for (const auto& l : cap.lines())
        if (l.text.find("Cannot open the log file " + path) == 0) ++cannotOpen;
    EXPECT_EQ(cannotOpen, GetParam().opens ? 0 : 1) << "a log that cannot be opened says so once";
    EXPECT_EQ(std::filesystem::exists(path + ".1"), GetParam().rotates);
    // A link is never written through: it is moved aside and a fresh log made in its place.
    const bool link = std::string(GetParam().name) == "LinkToDevNull";
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::is_symlink(path + ".corrupt-1"), link);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LogFileTest,
    ::testing::Values(LogFileCase{"RegularFile", nothing, true, true},
                      LogFileCase{"FifoWithoutReader", fifoWithoutReader, false, false},
                      LogFileCase{"Folder", folder, false, false},
                      LogFileCase{"LinkToDevNull", linkToDevNull, true, true}),
    [](const ::testing::TestParamInfo<LogFileCase>& p) { return std::string(p.param.name); });

} // namespace

TEST(Log, AFifoWithAReaderGetsTheLinesAndOutlivesItsReader) {
    testing_support::TempDir dir;
    const std::string path = dir.file("game.log");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Log::setStderrEnabled(false);
    Log::openFile(path, 10);
    Log::info("through the pipe");
    char buf[64] = {};
    EXPECT_GT(read(reader, buf, sizeof buf - 1), 0);
    EXPECT_STREQ(buf, "  through the pipe\n");
    close(reader);
    // The reader is gone: the next line must not end the process with SIGPIPE.
    Log::info("nobody reads this");
    Log::info("nor this");
    Log::closeFile();
    Log::setStderrEnabled(true);
    EXPECT_FALSE(std::filesystem::exists(path + ".1"));
}

TEST(Log, TheFileIsOwnerOnlyAndCloseOnExecWhateverTheUmask) {
    testing_support::TempDir dir;
    const std::string path = dir.file("game.log");
    const mode_t previous = umask(0);
    Log::openFile(path);
    umask(previous);
    Log::setStderrEnabled(false);
    Log::info("x");
    Log::setStderrEnabled(true);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    bool found = false;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec) != path) continue;
        found = true;
        const int flags = fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
        EXPECT_TRUE(flags & FD_CLOEXEC) << "the log's descriptor would pass to programs the game starts";
    }
    EXPECT_TRUE(found);
    Log::closeFile();
}

// A regular file gets a frame's lines in one write at its end; an error line cannot wait, since
// the process may be about to die: it goes out at once, with the lines before it.
TEST(Log, AFrameOfLinesGoesOutAtItsEndAndAnErrorAtOnce) {
    testing_support::TempDir dir;
    const std::string path = dir.file("game.log");
    Log::setStderrEnabled(false);
    Log::openFile(path);
    auto contents = [&] {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    Log::info("first");
    EXPECT_EQ(contents(), "") << "held until the end of the frame";
    Log::flush();
    EXPECT_EQ(contents(), "  first\n");
    Log::info("second");
    Log::error("broken");
    EXPECT_EQ(contents(), "  first\n  second\nE broken\n");
    Log::info("last");
    Log::closeFile();
    Log::setStderrEnabled(true);
    EXPECT_EQ(contents(), "  first\n  second\nE broken\n  last\n") << "closing writes what is held";
}

// Debug lines go to standard error and the file (marked "D ") only while they are on; a sink
// hears them either way, with their level, so tests can read them without turning them on.
TEST(Log, DebugLinesGoOutOnlyWhileOnAndSinksHearThemAlways) {
    testing_support::TempDir dir;
    const std::string path = dir.file("game.log");
    ASSERT_FALSE(Log::debugEnabled()) << "off unless asked for";
    Log::openFile(path);
    auto lines = [](const char* phase) {
        testing::internal::CaptureStderr();
        Log::debug({"Used - (", "1.5", ") ", phase});
        Log::debug("Poisk");
        Log::info({"Saved items ", phase});
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(lines("alone"), "Saved items alone\n") << "with nobody to take it, a debug line is dropped";
    LogCapture cap;
    EXPECT_EQ(lines("heard"), "Saved items heard\n");
    Log::setDebugEnabled(true);
    EXPECT_EQ(lines("on"), "Used - (1.5) on\nPoisk\nSaved items on\n");
    Log::setDebugEnabled(false);
    Log::closeFile();
    std::ifstream in(path);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), "  Saved items alone\n  Saved items heard\nD Used - (1.5) on\nD Poisk\n  Saved items on\n");
    std::vector<std::pair<LogLevel, std::string>> heard;
    for (const LogLine& l : cap.lines()) heard.emplace_back(l.level, l.text);
    using P = std::pair<LogLevel, std::string>;
    EXPECT_EQ(heard, (std::vector<P>{P{LogLevel::Debug, "Used - (1.5) heard"}, P{LogLevel::Debug, "Poisk"},
                                     P{LogLevel::Normal, "Saved items heard"}, P{LogLevel::Debug, "Used - (1.5) on"},
                                     P{LogLevel::Debug, "Poisk"}, P{LogLevel::Normal, "Saved items on"}}));
    EXPECT_EQ(cap.levelCount(LogLevel::Debug), 4);
}

// The input recording: what a run's frames took in comes back frame for frame, bit for bit,
// with each frame's length and the screen; the header keeps what the run started from; and a
// file that is not a recording, or is damaged anywhere, is refused with one line or ends the
// replay with one, never read past its end.
#include "engine/input/InputRecording.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace {

using namespace engine;

struct PlannedFrame {
    double seconds;
    int width, height;
    std::vector<Input::Event> events;
    std::vector<Gamepad::Event> pad = {};
};

std::vector<char> bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void write(const std::string& path, const std::vector<char>& b) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

RecordingHeader header() {
    RecordingHeader h;
    h.version = "1.2.3";
    h.seed = 0xfeedfacecafebeefull;
    h.screenWidth = 2400;
    h.screenHeight = 1080;
    h.accelerometer = true;
    h.scene = 2;
    h.stored = {{0, "odometr", 12.5f}, {0, "qualityLevel", std::int32_t{-7}}, {0, "PlayerPos", std::string("1|2|3")},
                {1, "Achievement_first", true}};
    return h;
}

// Runs the frames through a real engine with the recorder listening.
void record(const std::string& path, const std::vector<PlannedFrame>& plan) {
    Engine e;
    Input in(e);
    Gamepad pad(e);
    {
        InputRecorder recorder(e, in, path, header());
        ASSERT_TRUE(recorder.ok());
        for (const PlannedFrame& f : plan) {
            Application::setScreenSize(f.width, f.height);
            for (const Input::Event& ev : f.events) in.inject(ev);
            for (const Gamepad::Event& ev : f.pad) pad.inject(ev);
            e.frame(f.seconds);
        }
        EXPECT_EQ(recorder.frames(), static_cast<std::int64_t>(plan.size()));
    }
    Application::setScreenSize(1280, 720);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(InputRecording, EveryFrameComesBackWithItsLengthScreenAndEventsBitForBit) {
    testing_support::TempDir dir;
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<PlannedFrame> plan = {
        {1.0 / 60, 1920, 1080, {{Input::Event::KeyDown, 5}}},
        {1.0 / 60, 1920, 1080, {}}, // a run of quiet frames
        {1.0 / 60, 1920, 1080, {}},
        {1.0 / 60, 1920, 1080, {}},
        {0.0213, 1920, 1080, {}}, // a window's own frame lengths
        {0.0077, 1920, 1080, {{Input::Event::TouchDown, 3, {0.1f, 1079.75f}}, {Input::Event::TouchMove, 3, {-0.0f, tiny}}}},
        {5.0, 1920, 1080, {}}, // a stall: the engine takes a third of a second
        {0.0077, 1280, 720, {{Input::Event::MouseWheel, 0, {0.0f, -1.0f}}}}, // resized
        {1.0 / 60, 1280, 720, {{Input::Event::Accelerometer, 0, {-9.5f, 1.25f}, 2.5f}, {Input::Event::MouseDown, -1}}},
        {1.0 / 60, 1280, 720, {}, {{Gamepad::Event::Connect, 4}, {Gamepad::Event::Axis, 4, 5, 0.75f}}}, // a pad alone
        {1.0 / 60, 1280, 720, {{Input::Event::KeyUp, 5}}, {{Gamepad::Event::ButtonDown, 4, 3}}},
        {1.0 / 60, 1280, 720, {}},
    };
    record(dir.file("run.rsinput"), plan);

    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.open(dir.file("run.rsinput"), error)) << error;
    const RecordingHeader& h = replay.header();
    EXPECT_EQ(h.version, "1.2.3");
    EXPECT_EQ(h.seed, 0xfeedfacecafebeefull);
    EXPECT_EQ(h.screenWidth, 2400);
    EXPECT_EQ(h.screenHeight, 1080);
    EXPECT_TRUE(h.accelerometer);
    EXPECT_EQ(h.scene, 2);
    ASSERT_EQ(h.stored.size(), header().stored.size());
    for (std::size_t i = 0; i < h.stored.size(); ++i) {
        EXPECT_EQ(h.stored[i].store, header().stored[i].store);
        EXPECT_EQ(h.stored[i].key, header().stored[i].key);
        EXPECT_EQ(h.stored[i].value, header().stored[i].value) << h.stored[i].key;
    }

    RecordedFrame f;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        ASSERT_TRUE(replay.next(f));
        const auto ns = std::llround(std::min(plan[i].seconds, 1.0 / 3) * 1e9);
        EXPECT_NEAR(static_cast<double>(f.ns), static_cast<double>(ns), 1.0);
        EXPECT_EQ(f.screenWidth, plan[i].width);
        EXPECT_EQ(f.screenHeight, plan[i].height);
        ASSERT_EQ(f.padEvents.size(), plan[i].pad.size());
        for (std::size_t k = 0; k < f.padEvents.size(); ++k) {
            const Gamepad::Event &got = f.padEvents[k], &want = plan[i].pad[k];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.device, want.device);
            EXPECT_EQ(got.code, want.code);
            EXPECT_TRUE(sameBits(got.value, want.value)) << "pad event " << k;
        }
        ASSERT_EQ(f.events.size(), plan[i].events.size());
        for (std::size_t k = 0; k < f.events.size(); ++k) {
            const Input::Event &got = f.events[k], &want = plan[i].events[k];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.code, want.code);
            EXPECT_TRUE(sameBits(got.pos.x, want.pos.x) && sameBits(got.pos.y, want.pos.y) && sameBits(got.z, want.z))
                << "event " << k;
        }
    }
    EXPECT_FALSE(replay.next(f));
    EXPECT_TRUE(replay.error().empty()) << replay.error();
}

TEST(InputRecording, ARunOfQuietFramesTakesAFewBytesHoweverLong) {
    testing_support::TempDir dir;
    std::vector<PlannedFrame> one{{1.0 / 60, 1920, 1080, {}}}, many(10000, one.front());
    record(dir.file("one.rsinput"), one);
    record(dir.file("many.rsinput"), many);
    EXPECT_LE(bytes(dir.file("many.rsinput")).size(), bytes(dir.file("one.rsinput")).size() + 2);
}

TEST(InputRecording, AReplayedRunSeesWhatTheRecordedOneSaw) {
    testing_support::TempDir dir;
    std::vector<PlannedFrame> plan;
    for (int i = 0; i < 40; ++i) {
        std::vector<Input::Event> ev;
        if (i == 2) ev.push_back({Input::Event::KeyDown, static_cast<int>(KeyCode::D)});
        if (i == 20) ev.push_back({Input::Event::KeyUp, static_cast<int>(KeyCode::D)});
        if (i % 7 == 3) ev.push_back({Input::Event::MouseMotion, 0, {static_cast<float>(i) * 0.37f, -1.5f}});
        plan.push_back({0.011 + 0.0013 * (i % 5), 1920, 1080, ev});
    }
    record(dir.file("run.rsinput"), plan);

    // What the game reads each frame, live and replayed.
    auto watch = [](Engine& e, Input&, std::vector<float>& seen) {
        seen.push_back(Input::getAxis("Horizontal"));
        seen.push_back(Input::mouseDelta().x);
        seen.push_back(static_cast<float>(e.time().unscaledNs % 1000003));
    };
    std::vector<float> live, replayed;
    {
        Engine e;
        Input in(e);
        for (const PlannedFrame& f : plan) {
            for (const Input::Event& ev : f.events) in.inject(ev);
            e.frame(f.seconds);
            watch(e, in, live);
        }
    }
    {
        Engine e;
        Input in(e);
        InputReplay replay;
        std::string error;
        ASSERT_TRUE(replay.open(dir.file("run.rsinput"), error)) << error;
        RecordedFrame f;
        while (replay.next(f)) {
            replayFrame(e, in, f);
            watch(e, in, replayed);
        }
    }
    Application::setScreenSize(1280, 720);
    EXPECT_EQ(live, replayed);
}

// Places in a good recording of a touch and a pad button in its first frame.
struct Landmarks {
    std::size_t headerEnd = 0;   // the first frame chunk: the frame length 'T'
    std::size_t firstKind = 0;   // the first event's kind: after the frame's 'E' and its count
    std::size_t padButton = 0;   // the pad event's button
    std::size_t firstScreen = 0; // the first frame's screen chunk 'S'
};

Landmarks landmarksOf(const std::vector<char>& good) {
    Landmarks at;
    at.headerEnd = static_cast<std::size_t>(std::find(good.begin() + 8 + 6, good.end(), 'T') - good.begin());
    const auto afterHeader = good.begin() + static_cast<long>(std::min(at.headerEnd, good.size()));
    at.firstKind = static_cast<std::size_t>(std::find(afterHeader, good.end(), 'E') - good.begin()) + 2;
    // One pad event, ButtonDown from pad 0, button 3 (zigzag 6), no value.
    const std::vector<char> padEvent = {1, static_cast<char>(Gamepad::Event::ButtonDown), 0, 6, 0};
    const auto afterKind = good.begin() + static_cast<long>(std::min(at.firstKind, good.size()));
    at.padButton = static_cast<std::size_t>(std::search(afterKind, good.end(), padEvent.begin(), padEvent.end()) - good.begin()) + 3;
    at.firstScreen = static_cast<std::size_t>(std::find(afterHeader, good.end(), 'S') - good.begin());
    return at;
}

struct DamageCase {
    const char* what;
    std::vector<char> file;
    const char* refusal;     // when open() refuses: part of its line
    const char* replayError; // else: part of the error that ends the replay
};

// Other files, and the good recording damaged in each of its parts.
std::vector<DamageCase> damagedFiles(const std::vector<char>& good, const Landmarks& at) {
    auto with = [&](std::size_t place, char value) {
        std::vector<char> b = good;
        b[place] = value;
        return b;
    };
    auto cut = [&](std::size_t size) { return std::vector<char>(good.begin(), good.begin() + static_cast<long>(size)); };
    std::vector<char> keyOutOfRange = with(at.firstKind, static_cast<char>(Input::Event::KeyDown));
    keyOutOfRange[at.firstKind + 1] = 0x7e; // key 63: past the keyboard
    // The first frame's screen with no width: 1920's two bytes become one 0.
    std::vector<char> noWidth = good;
    noWidth[at.firstScreen + 1] = 0;
    noWidth.erase(noWidth.begin() + static_cast<long>(at.firstScreen) + 2);
    std::vector<char> huge = cut(at.headerEnd);
    for (char c : {'E', '\xff', '\xff', '\xff', '\xff', '\x0f'}) huge.push_back(c);
    return {
        {"empty", {}, "not an input recording", nullptr},
        {"some other file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "not an input recording", nullptr},
        {"a later format", with(7, 9), "another format", nullptr},
        {"header cut short", cut(at.headerEnd - 3), "damaged", nullptr},
        {"a version longer than the file", with(8, '\x7f'), "damaged", nullptr},
        {"an unknown chunk", with(at.headerEnd, 'Q'), nullptr, "damaged"},
        {"a screen with no width", noWidth, nullptr, "damaged"},
        {"a key past the keyboard", keyOutOfRange, nullptr, "damaged"},
        {"a pad button past the pad's", with(at.padButton, 0x7e), nullptr, "damaged"},
        {"an event cut short", cut(good.size() - 6), nullptr, "damaged"},
        {"an unknown event", with(at.firstKind, 120), nullptr, "damaged"},
        {"a frame of a billion events", huge, nullptr, "damaged"},
    };
}

// The file refused at the open with one line, or its replay ended with the error before any
// damaged frame plays.
void expectRefused(const std::string& path, const DamageCase& c) {
    InputReplay replay;
    std::string error;
    const bool opened = replay.open(path, error);
    if (c.refusal) {
        EXPECT_FALSE(opened);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        return;
    }
    ASSERT_TRUE(opened) << error;
    RecordedFrame f;
    int frames = 0;
    while (replay.next(f) && frames < 10) {
        ++frames;
        for (const Input::Event& e : f.events) EXPECT_LT(e.kind, Input::Event::KindCount) << "a damaged frame played";
        for (const Gamepad::Event& e : f.padEvents) EXPECT_LT(e.code, 15) << "a damaged frame played";
    }
    EXPECT_LT(frames, 10);
    EXPECT_NE(replay.error().find(c.replayError), std::string::npos) << replay.error();
}

TEST(InputRecording, AFileThatIsNotARecordingOrIsDamagedIsRefusedWithOneLine) {
    testing_support::TempDir dir;
    record(dir.file("good.rsinput"), {{1.0 / 60, 1920, 1080, {{Input::Event::TouchDown, 1, {3, 4}}},
                                       {{Gamepad::Event::ButtonDown, 0, 3}}},
                                      {1.0 / 60, 1920, 1080, {}}});
    const std::vector<char> good = bytes(dir.file("good.rsinput"));
    const Landmarks at = landmarksOf(good);
    ASSERT_LT(at.headerEnd, good.size());
    ASSERT_LT(at.firstKind, good.size());
    ASSERT_EQ(good[at.firstKind], static_cast<char>(Input::Event::TouchDown));
    ASSERT_LT(at.padButton, good.size());
    for (const DamageCase& c : damagedFiles(good, at)) {
        SCOPED_TRACE(c.what);
        write(dir.file("bad.rsinput"), c.file);
        expectRefused(dir.file("bad.rsinput"), c);
    }
    InputReplay missing;
    std::string error;
    EXPECT_FALSE(missing.open(dir.file("none.rsinput"), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

} // namespace

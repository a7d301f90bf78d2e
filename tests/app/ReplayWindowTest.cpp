// A run in a real window (GL under an X server of the test's own: Xvfb on a display it picks,
// or SDL's offscreen driver without Xvfb) recorded as `roadside --record` records it: SDL's
// keyboard, mouse and game controller events and the scripted player's touches, at the
// window's own frame lengths. Its replay headless, through the game's command line, ends in the state the window
// ended in.
#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/Recording.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/input/SdlInput.h"
#include "engine/input/SdlSensor.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/app/TypicalPlay.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; } // Mesa's per-context leaks

namespace {

// An X server for this test alone: Xvfb says which display it took through -displayfd.
class OwnDisplay {
public:
    OwnDisplay() {
        if (std::getenv("DISPLAY")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        // Xvfb writes the number once it is ready; a server that cannot start closes the pipe.
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
        else setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OwnDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }

private:
    pid_t pid_ = -1;
};

std::string stateChecksum(const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("state checksum: ([0-9a-f]{16})")) ? m[1].str() : std::string();
}

std::string replayHeadless(const std::string& file) {
    std::string command = ROADSIDE_BIN;
    command += " --headless --replay ";
    command += file;
    command += " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    if (!p) return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), p)) > 0;) out.append(buffer.data(), n);
    pclose(p);
    return out;
}

void pushKey(SDL_EventType type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

// A few steps forward and a look about with the right button, as SDL delivers them.
void walkAndLookAbout(const std::function<void()>& frame) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    for (int i = 0; i < 40; ++i) frame();
    pushKey(SDL_KEYUP, SDL_SCANCODE_W);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 320;
    e.button.y = 150;
    SDL_PushEvent(&e);
    for (int i = 0; i < 20; ++i) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 320 + i;
        m.motion.y = 150;
        m.motion.xrel = i % 2 ? 5 : -3;
        SDL_PushEvent(&m);
        frame();
    }
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    frame();
}

// A game controller plugged in: a stretch on its left stick and a press of A, then pulled out
// (the on-screen controls come back for the touches that follow).
void playAPadAndPullItOut(const std::function<void()>& frame) {
    testing_support::VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    for (int i = 0; i < 5; ++i) frame();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    for (int i = 0; i < 40; ++i) frame();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    for (int i = 0; i < 3; ++i) frame();
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    for (int i = 0; i < 5; ++i) frame();
}

// The run in the window, recorded to file as `roadside --record` records it; the state it ended
// in, as the headless runner prints it.
void playInAWindow(const app::RuntimeOptions& o, std::unique_ptr<engine::GraphicsDevice> device, const std::string& file,
                   std::string& windowState) {
    app::GameRuntime runtime(o, std::move(device));
    engine::SdlInput sdl(runtime.input);
    engine::SdlSensor sensor(runtime.input);
    engine::InputRecorder recorder(runtime.engine, runtime.input, file, app::recordingHeader(o.seed, -1));
    ASSERT_TRUE(recorder.ok());
    // The windowed game's loop: SDL's events, then a frame of the length the last one took.
    auto last = std::chrono::steady_clock::now();
    double frameTime = 1.0 / 60.0;
    auto frame = [&] {
        sdl.pump();
        sensor.pump();
        runtime.engine.frame(frameTime);
        const auto now = std::chrono::steady_clock::now();
        frameTime = std::chrono::duration<double>(now - last).count();
        last = now;
    };
    testing_support::TypicalPlay play(runtime, frame);
    ASSERT_TRUE(play.toTheGame()) << play.failure();
    walkAndLookAbout(frame);
    ASSERT_NO_FATAL_FAILURE(playAPadAndPullItOut(frame));
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_TRUE(play.fillUp()) << play.failure();
    windowState = app::finalState(runtime.engine);
}

// What a recording holds: its frames, their different lengths and the pad's events.
struct RecordingSummary {
    int frames = 0;
    std::set<std::int64_t> lengths;
    int padEvents = 0;
};

void summarise(const std::string& file, RecordingSummary& summary) {
    engine::InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.open(file, error)) << error;
    engine::RecordedFrame f;
    while (replay.next(f)) {
        summary.lengths.insert(f.ns);
        ++summary.frames;
        summary.padEvents += static_cast<int>(f.padEvents.size());
    }
}

TEST(ReplayWindow, ARunInAWindowReplaysHeadlessToTheSameState) {
    OwnDisplay display;
    testing_support::TempDir dir;
    engine::Log::setStderrEnabled(false);
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    // A small window at the low quality, so that a software rasteriser draws it quickly; the
    // stored quality is part of what the recording starts from.
    engine::Application::setDataPath(dir.file("data"));
    engine::SettingsStore::shared().setInt("qualityLevel", 0);
    engine::SettingsStore::shared().save();
    engine::Application::setScreenSize(640, 360);
    engine::WindowOptions window;
    window.width = 640;
    window.height = 360;
    auto device = engine::createGraphicsDevice(engine::GraphicsBackend::OpenGL, window);
    ASSERT_TRUE(device) << "no GL window";
    app::RuntimeOptions o;
    o.headless = false;
    o.dataDir = dir.file("data");
    o.seed = 7;
    o.buildSettingsPath = ROADSIDE_BUILD_SETTINGS;
    const std::string file = dir.file("window.rsinput");
    std::string windowState;
    playInAWindow(o, std::move(device), file, windowState);
    engine::SettingsStore::resetShared();
    platform::SecurePrefs::resetShared();
    engine::Application::setScreenSize(1280, 720);
    engine::Log::setStderrEnabled(true);
    ASSERT_FALSE(HasFatalFailure());

    // The window's frames took their own lengths, which the replay steps by.
    RecordingSummary run;
    ASSERT_NO_FATAL_FAILURE(summarise(file, run));
    EXPECT_GT(run.lengths.size(), 3u) << "a window's frames vary";
    EXPECT_GE(run.padEvents, 4) << "the pad came, moved, pressed and went";

    const std::string live = stateChecksum(windowState), replayed = stateChecksum(replayHeadless(file));
    std::printf("%d frames in the window: state checksum %s; replayed headless: %s\n", run.frames, live.c_str(),
                replayed.c_str());
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(replayed, live);
}

} // namespace

// The sound device goes away in the middle of the game scene and comes back: the game notices
// at once, says so in one line, goes on silent with every sound keeping its clip time, tries
// the output again every two seconds without a line per try, and once one opens every source
// plays, holds or stays stopped on it as before, from where it had got to.
// Two ways to lose the device: the test seam of the OpenAL device (the output reads as
// disconnected and none opens; OpenAL Soft's null backend stays behind it, so the reopening is
// the real one), and a real disconnection of OpenAL Soft's wave writer, whose writes start to
// fail once the file reaches the process's file size limit (OpenAL reports the device as
// disconnected itself).
#include "app/GameRuntime.h"

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "platform/secure_prefs/SecurePrefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <thread>

namespace {

using engine::AudioSource;

// One source of the game scene and what it is doing when the device goes.
struct Sound {
    const char* name;
    enum { Playing, PausedAt, Stopped } what;
    double at; // seconds into the clip where a paused one holds
};

constexpr Sound kSounds[] = {
    {"Wind", Sound::Playing, 0.0},          // the scene's own looping wind
    {"LongTone", Sound::Playing, 0.0},      // a 30 s clip that plays on through the outage
    {"HeldTone", Sound::PausedAt, 1.5},     // paused by the game at 1.5 s
    {"QuietTone", Sound::Stopped, 0.0},     // played and stopped by the game
};

constexpr const char* kGone = "Audio: the sound device went away; running silent until one returns";

int linesLike(const engine::LogCapture& log, std::string_view start, std::string_view end) {
    int n = 0;
    for (const engine::LogLine& l : log.lines()) {
        std::string_view t = l.text;
        n += t.size() >= start.size() + end.size() && t.substr(0, start.size()) == start &&
             t.substr(t.size() - end.size()) == end;
    }
    return n;
}

class SoundDeviceLoss : public ::testing::Test {
protected:
    void TearDown() override {
        engine::setOpenALOutputUnplugged(false);
        game.reset();
        engine::AudioSystem::setMasterVolume(1.0f);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        engine::Log::setStderrEnabled(true);
    }

    // The game scene with OpenAL as in the windowed game (no window: the null renderer).
    void startGame() {
        engine::Log::setStderrEnabled(false);
        engine::SettingsStore::resetShared();
        platform::SecurePrefs::resetShared();
        app::RuntimeOptions o;
        o.headless = false;
        o.dataDir = dir.path();
        o.buildSettingsPath = dir.file("none.toml");
        game = std::make_unique<app::GameRuntime>(o, nullptr);
        engine::AudioSystem::setMasterVolume(0.0f); // a machine with speakers stays quiet
        e().scenes().loadScene(content::kGameScene);
        e().stepFrames(5);
        for (const Sound& s : kSounds) {
            if (e().find(s.name)) continue;
            auto* source = e().createObject(s.name)->addComponent<AudioSource>();
            source->playOnAwake = false;
            source->clip = engine::ClipSynth::tone(220.0f, 30.0f);
        }
        for (const Sound& s : kSounds) {
            AudioSource* a = source(s.name);
            if (a->isPlaying()) continue;
            a->play();
            if (s.what == Sound::Stopped) a->stop();
            if (s.what == Sound::PausedAt) {
                a->pause();
                a->setTime(static_cast<float>(s.at));
            }
        }
        e().stepFrames(3);
    }
    engine::Engine& e() { return game->engine; }
    AudioSource* source(const char* name) { return e().find(name)->getComponent<AudioSource>(); }
    bool silent() { return game->audio->silent(); }

    // Every source doing what it was set to do; a playing one past `after` seconds in its clip.
    void expectSounds(const std::string& when, double longToneAfter) {
        for (const Sound& s : kSounds) {
            SCOPED_TRACE(when + ": " + s.name);
            AudioSource* a = source(s.name);
            EXPECT_EQ(a->isPlaying(), s.what == Sound::Playing);
            if (s.what == Sound::PausedAt) {
                EXPECT_NEAR(a->time(), s.at, 1e-3);
            } else if (s.what == Sound::Stopped) {
                EXPECT_EQ(a->time(), 0.0f);
            }
        }
        EXPECT_GE(source("LongTone")->time(), longToneAfter - 0.01) << when << ": the long tone went back";
        EXPECT_LT(source("LongTone")->time(), 30.0f) << when;
    }

    // Steps frames until pred holds; sleep: the wall time given to OpenAL's mixing thread
    // between frames (the real disconnection happens there).
    bool stepUntil(const std::function<bool()>& pred, int maxFrames, int sleepMs = 0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            if (sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
            e().step();
        }
        return pred();
    }

    // The outage from the moment the game noticed it, then the device back: one line each way,
    // no error, clip time going on silently in between, the sources restored.
    void outageAndReturn(engine::LogCapture& log, const std::function<void()>& deviceBack) {
        ASSERT_EQ(log.count(kGone), 1);
        expectSounds("noticed", 0.0);
        const float t0 = source("LongTone")->time();
        // A sound that starts while the output is away is there once it is back.
        auto* late = e().createObject("StartedAway")->addComponent<AudioSource>();
        late->playOnAwake = false;
        late->clip = engine::ClipSynth::tone(330.0f, 30.0f);
        late->play();
        e().stepFrames(300); // 5 s: two retries fail while the output stays away
        EXPECT_TRUE(silent());
        EXPECT_NEAR(source("LongTone")->time(), t0 + 300.0f / 60.0f, 1e-3) << "clip time goes on at real time";
        expectSounds("away", t0);
        deviceBack();
        // The next retry falls within 2 s of real time, 120 frames; 600 is far above it.
        ASSERT_TRUE(stepUntil([&] { return !silent(); }, 600)) << "the device was not opened again";
        expectSounds("back", t0 + 300.0f / 60.0f);
        EXPECT_TRUE(late->isPlaying());
        EXPECT_GE(late->time(), 300.0f / 60.0f - 0.01f) << "the sound started away began again";
        EXPECT_EQ(log.count(kGone), 1);
        EXPECT_EQ(linesLike(log, "Audio: playing through ", " again"), 1) << "one line when it is back";
        EXPECT_EQ(log.errorCount(), 0);
        e().stepFrames(30);
        expectSounds("later", t0 + 300.0f / 60.0f);
        EXPECT_EQ(log.errorCount(), 0);
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::GameRuntime> game;
};

TEST_F(SoundDeviceLoss, UnpluggedOutputGoesSilentAndComesBackWithEverySource) {
    setenv("ALSOFT_DRIVERS", "null", 0); // an output on any machine, unless one was chosen
    startGame();
    ASSERT_FALSE(silent()) << "no OpenAL output (ALSOFT_DRIVERS=null gives one)";
    expectSounds("before", 0.0);
    engine::LogCapture log;
    engine::setOpenALOutputUnplugged(true);
    e().step();
    ASSERT_TRUE(silent()) << "the lost output was not noticed in the next frame";
    outageAndReturn(log, [] { engine::setOpenALOutputUnplugged(false); });
}

TEST_F(SoundDeviceLoss, WaveWriterThatFailsToWriteIsADisconnectionTheGameSurvives) {
    // OpenAL Soft reads its driver and configuration once, at its first use in the process.
    const std::string wave = dir.file("out.wav");
    std::ofstream(dir.file("alsoft.conf")) << "[wave]\nfile = " << wave << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1); // its own line about the failed writes, on standard error
    setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
    startGame();
    if (silent() || !std::filesystem::exists(wave))
        GTEST_SKIP() << "OpenAL was set up earlier in this process without the wave writer";
    expectSounds("before", 0.0);

    // The limit falls below the file's size once it holds 256 KiB (under a second of sound):
    // the game's own files are far smaller, so only the writer's next write fails.
    auto waveSize = [&] { return std::filesystem::file_size(wave); };
    for (int i = 0; i < 6000 && waveSize() < 256 * 1024; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(waveSize(), 256u * 1024u) << "the wave writer writes nothing";
    struct sigaction ignore = {}, was = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &was); // a write past the limit fails instead of ending the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = waveSize();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    engine::LogCapture log;
    // OpenAL's mixer fails within one of its periods (tens of milliseconds); 30 s is far above.
    const bool noticed = stepUntil([&] { return silent(); }, 6000, 5);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    sigaction(SIGXFSZ, &was, nullptr);
    ASSERT_TRUE(noticed) << "the disconnection was not noticed";
    // While a folder stands where the file goes, the writer cannot open: the device stays away.
    std::filesystem::remove(wave);
    std::filesystem::create_directory(wave);
    outageAndReturn(log, [&] { std::filesystem::remove(wave); });
}

} // namespace

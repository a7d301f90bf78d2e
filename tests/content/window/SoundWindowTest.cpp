// What the player hears, from a recording of the game's mix: the wind, the walk to the first car
// and the work on it (a door opened and shut, the hood, an engine picked up and fitted, a can of
// fuel poured in) and a drive away, on the real GL path with the sound written to a WAV file at the
// game's clock. Each sound stands out where the game made it, the stretches between are quiet,
// and the engine's hum rises in pitch with the revolutions. With ROADSIDE_SOUND_KEEP set to a
// folder the recording is kept there (car-work.wav) and the figures are printed.
#include "tests/content/CarSceneFixture.h"

#include "content/scenes/CarParts.h"
#include "content/scenes/CarSlots.h"
#include "content/scenes/EngineSound.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/car/FuelTankItem.h"
#include "game/player/Footsteps.h"
#include "tests/engine/audio/RecordedSound.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

namespace {

using glm::vec3;
using audio_test::RecordedSound;

// Loudness (rms of the mono mix, full scale 1) that counts as a sound, and as quiet.
constexpr double kHeard = 0.01;
constexpr double kQuiet = 0.002;

// Seconds of the recording: it starts with the runtime, at unscaled time 0.
double now() { return engine::Time::unscaledTime(); }

// When things first happened: the time of the first frame in which a condition held (-1 until
// then). A sound the game starts in a frame is heard from that frame's time on.
struct Watch {
    std::function<bool()> happened;
    double at;
};

// The moments of the run the recording is checked at, in seconds; the watched ones point at
// their watch, -1 until the moment came.
struct Timeline {
    double windTo = 0, quietStart = 0;
    double doorOpens = 0, doorOpen = 0, doorCloses = 0, doorShut = 0;
    double hoodOpens = 0, grabBefore = 0, carrying = 0;
    const double* grabbed = nullptr;
    const double* fitted = nullptr;
    const double* pourStarts = nullptr;
    const double* pourEnds = nullptr;
    double pourQuiet = 0, beforeSeat = 0;
    const double* started = nullptr;
    double idleFrom = 0, idleTo = 0, highFrom = 0, end = 0;
    float idleRpm = 0, highRpm = 0;
};

// A stretch of the recording, and whether a sound is heard in it.
struct Stretch {
    const char* what;
    double t0, t1;
    bool heard;
};

// Sees the watches once a frame. They belong to the test, so they outlive the runtime.
class Moments : public engine::Component {
public:
    std::deque<Watch>* watches = nullptr;

protected:
    void update() override {
        for (Watch& w : *watches)
            if (w.at < 0.0 && w.happened()) w.at = now();
    }
};

class SoundWindowTest : public testing_support::CarSceneFixture {
protected:
    // The runtime as the car fixture makes it, with the sound recorded to a file.
    void SetUp() override {
        // A small window: the picture does not matter here, and llvmpipe draws it fast.
        screen = {480, 270};
        inWindow = true;
        CarSceneFixture::SetUp();
        ASSERT_TRUE(game->renderer) << "no GL window";
        ASSERT_TRUE(std::filesystem::exists(wavPath())) << "no recording";
        e().createObject("Moments")->addComponent<Moments>()->watches = &watches;
    }
    void addOptions(app::RuntimeOptions& o) override { o.recordAudioPath = wavPath(); }
    // From now on, the time of the first frame in which happened() holds.
    const double& watch(std::function<bool()> happened) { return watches.emplace_back(Watch{std::move(happened), -1.0}).at; }
    std::deque<Watch> watches;
    std::string wavPath() const { return dir.file("car-work.wav"); }
    // Steps until the slot's swing has ended; the time it ended.
    double swingEnds(InterectableObjects* s) {
        e().stepUntil([&] { return s->OpenTime() >= 1.0f; }, 60 * 5);
        return now();
    }
    // The wind blows from the start; then it and the player's footsteps are stilled, so that each
    // sound of the work stands out of silence.
    void stillTheWind(Timeline& t) {
        e().stepFrames(30);
        t.windTo = now();
        e().find("Wind")->setActive(false);
        body->getComponent<Footsteps>()->setEnabled(false);
        e().stepFrames(30);
        t.quietStart = now();
    }
    // The driver's door opened, and after a rest shut again.
    void openAndShutTheDoor(Timeline& t, InterectableObjects* door) {
        door->Interact();
        t.doorOpens = now();
        t.doorOpen = swingEnds(door);
        e().stepFrames(90);
        door->Interact();
        t.doorCloses = now();
        t.doorShut = swingEnds(door);
        e().stepFrames(60);
    }
    // The hood up, an engine picked up from the ground with the grab button, carried to the bay.
    void fitTheEngine(Timeline& t, InterectableObjects* hood, InterectableObjects* bay) {
        hood->Interact();
        t.hoodOpens = now();
        swingEnds(hood);
        standAt(onCar({1.6f, 0.3f, 4.3f}));
        engine::GameObject* block = content::makeCarPart(e(), "engine_v6");
        block->transform().setPosition(onCar({1.6f, 0.4f, 5.6f}));
        block->transform().setRotation(car->transform().rotation());
        e().stepFrames(90);
        t.grabBefore = now();
        t.grabbed = &watch([&] { return hands->HeldBody() != nullptr; });
        t.fitted = &watch([bay] { return bay->nowDetail != nullptr; });
        pickUp(block->getComponent<CarDetail>());
        e().stepFrames(90);
        t.carrying = now();
        offerTo(bay, onCar({1.2f, 0.3f, 3.5f}));
        e().stepFrames(60);
    }
    // Two litres of fuel poured from a can at the filler: five pours a second for four seconds.
    void pourTheFuel(Timeline& t, InterectableObjects* filler) {
        engine::GameObject* can = content::makeCarPart(e(), "fuel_can_20");
        auto* fuel = can->getComponent<FuelTankItem>();
        fuel->currentVolume = 2.0f;
        t.pourStarts = &watch([filler] { return filler->nowDetail != nullptr; });
        t.pourEnds = &watch([filler, fuel] { return !filler->nowDetail && fuel->currentVolume < 2.0f; });
        can->transform().setPosition(filler->transform().position());
        ASSERT_TRUE(e().stepUntil([&] { return *t.pourEnds >= 0.0; }, 60 * 8)) << "still pouring";
        e().stepFrames(90);
        t.pourQuiet = now();
    }
    // The missing wheel, the hood shut.
    void fitTheWheelAndShutTheHood(InterectableObjects* hood) {
        standAt(onCar({-1.6f, 0.3f, 0.0f}));
        engine::GameObject* wheel = content::makeCarPart(e(), "wheel_steel");
        wheel->transform().setPosition(slot("WheelRR")->transform().position());
        e().stepUntil([&] { return slot("WheelRR")->nowDetail != nullptr; }, 10);
        hood->Interact();
        swingEnds(hood);
        e().stepFrames(90);
    }
    // In (the seat swings the door), the engine started, a rest at idle, then full throttle.
    void startAndRev(Timeline& t) {
        t.beforeSeat = now();
        slot(content::kSeatSlot)->Interact();
        ASSERT_EQ(GameModeManager::instance->myCar, car);
        e().stepFrames(30);
        t.started = &watch([this] { return car->engineRunning(); });
        tap(UI_Manager::instance->StaertEngin);
        ASSERT_TRUE(car->engineRunning());
        e().stepFrames(60);
        t.idleFrom = now();
        t.idleRpm = car->engineRPM();
        e().stepFrames(24);
        t.idleTo = now();
        engine::GameObject* throttle = e().find("Throttle");
        input().touchDown(3, centreOf(throttle));
        // The revs climbing through the first gears; the stretch measured is the fastest steady one.
        for (int stretch = 0; stretch < 20 && t.highRpm < 4500.0f; ++stretch) {
            const double from = now();
            const float rpm = car->engineRPM();
            e().stepFrames(24);
            const float after = car->engineRPM();
            if (std::min(rpm, after) > t.highRpm && std::abs(after - rpm) < 400.0f) {
                t.highRpm = std::min(rpm, after);
                t.highFrom = from;
            }
        }
        input().touchUp(3, centreOf(throttle));
        ASSERT_GT(t.highRpm, t.idleRpm + 2000.0f) << "the engine never revved up";
        t.end = now();
    }
    // Ends the run, so that the recording is complete, and reads it.
    RecordedSound finish() {
        const double end = now();
        game.reset();
        RecordedSound wav(wavPath());
        EXPECT_NEAR(wav.seconds(), end, 1.0 / RecordedSound::kRate) << "the recording keeps the game's clock";
        if (const char* keep = std::getenv("ROADSIDE_SOUND_KEEP"))
            std::filesystem::copy_file(wavPath(), std::filesystem::path(keep) / "car-work.wav",
                                       std::filesystem::copy_options::overwrite_existing);
        return wav;
    }
};

// The hum's pitch at an engine speed, as the car's engine sound sets it.
float humPitch(float rpm) {
    const content::EngineSound sound;
    const float t = std::clamp((rpm - 800.0f) / 5200.0f, 0.0f, 1.0f);
    return sound.idlePitch + (sound.redlinePitch - sound.idlePitch) * t;
}

// Each stretch of the run heard or quiet.
std::vector<Stretch> stretches(const Timeline& t) {
    const double frame = 1.0 / 60.0;
    return {
        {"the wind", t.windTo - 0.4, t.windTo, true},
        {"before any work", t.quietStart - 0.4, t.quietStart, false},
        {"the door swinging open", t.doorOpens, t.doorOpens + 0.4, true},
        {"the door standing open", t.doorOpen + 0.8, t.doorCloses, false},
        {"the door swinging shut", t.doorCloses, t.doorCloses + 0.4, true},
        {"the door shutting", t.doorShut - frame, t.doorShut + 0.25, true},
        {"after the door", t.doorShut + 0.9, t.hoodOpens, false},
        {"the hood swinging up", t.hoodOpens, t.hoodOpens + 0.4, true},
        {"before the grab", t.grabBefore - 1.0, *t.grabbed - frame, false},
        {"the grab", *t.grabbed - frame, *t.grabbed + 0.2, true},
        {"carrying", *t.grabbed + 0.6, t.carrying, false},
        {"the engine fitted", *t.fitted - frame, *t.fitted + 0.2, true},
        {"the fuel pouring", *t.pourStarts + 0.8, *t.pourEnds - 0.1, true},
        {"after the pouring", *t.pourEnds + 0.8, t.pourQuiet, false},
        {"before getting in", t.beforeSeat - 0.4, t.beforeSeat, false},
        {"the hum at idle", t.idleFrom, t.idleTo, true},
        {"the hum at speed", t.highFrom, t.highFrom + 0.4, true},
    };
}

void expectEachStretch(const RecordedSound& wav, const Timeline& t, bool print) {
    for (const Stretch& s : stretches(t)) {
        SCOPED_TRACE(s.what);
        const double loudness = wav.peakRms(s.t0, s.t1);
        if (print) std::printf("%-26s %7.3f-%7.3f s  peak rms %.4f\n", s.what, s.t0, s.t1, loudness);
        if (s.heard) EXPECT_GT(loudness, kHeard);
        else EXPECT_LT(loudness, kQuiet);
    }
    // The hum keeps on through the drive.
    const double drive = wav.rms(*t.started + 0.1, t.end);
    if (print) std::printf("the hum through the drive  rms %.4f\n", drive);
    EXPECT_GT(drive, kHeard);
}

// The hum repeats at its firing rate times the pitch the revolutions give it.
void expectTheHumRises(const RecordedSound& wav, const Timeline& t, bool print) {
    const double low = wav.pitch(t.idleFrom, t.idleTo, 8.0, 150.0), high = wav.pitch(t.highFrom, t.highFrom + 0.4, 8.0, 150.0);
    if (print)
        std::printf("hum %.0f rpm: %.2f Hz (pitch %.2f); %.0f rpm: %.2f Hz (pitch %.2f)\n", t.idleRpm, low,
                    humPitch(t.idleRpm), t.highRpm, high, humPitch(t.highRpm));
    ASSERT_GT(low, 0.0) << "no steady hum at idle";
    ASSERT_GT(high, 0.0) << "no steady hum at speed";
    EXPECT_NEAR(high / low, humPitch(t.highRpm) / humPitch(t.idleRpm), 0.1 * humPitch(t.highRpm) / humPitch(t.idleRpm));
}

} // namespace

TEST_F(SoundWindowTest, CarWorkAndTheEngineSoundWhenTheyHappenAndTheHumRisesWithTheRevs) {
    InterectableObjects* door = slot("DoorFLHinge");
    InterectableObjects* hood = slot("HoodHinge");
    InterectableObjects* bay = slot(content::kEngineBaySlot);
    InterectableObjects* filler = slot(content::kFuelFillerSlot);
    ASSERT_TRUE(door && hood && bay && filler);
    Timeline t;
    stillTheWind(t);
    openAndShutTheDoor(t, door);
    fitTheEngine(t, hood, bay);
    ASSERT_NO_FATAL_FAILURE(pourTheFuel(t, filler));
    fitTheWheelAndShutTheHood(hood);
    ASSERT_NO_FATAL_FAILURE(startAndRev(t));

    RecordedSound wav = finish();
    for (const double* moment : {t.grabbed, t.fitted, t.pourStarts, t.pourEnds, t.started})
        ASSERT_GE(*moment, 0.0) << "a moment never came";
    const bool print = std::getenv("ROADSIDE_SOUND_KEEP") != nullptr;
    expectEachStretch(wav, t, print);
    expectTheHumRises(wav, t, print);
}

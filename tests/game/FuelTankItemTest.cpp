// Refuelling: a canister in a car's fuel filler pours 0.1 litre every 0.2 seconds until the tank
// is full or the canister empty, then drops out.
#include "tests/game/CarSlotFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/NumberText.h"
#include "engine/render/TextLabel3D.h"

using testing_support::CarSlotFixture;

namespace {

// Gives each case a car with a 40 litre tank and a fuel filler slot. A case fits a canister, lets
// frames run, then compares the tank level, the canister volume and the label.
class RefuelTest : public CarSlotFixture {
protected:
    // The null backend gives sources such as pourSound a playing state without needing a sound
    // device.
    engine::AudioSystem audio{e, engine::AudioBackend::Null};
    InterectableObjects* filler = nullptr;

    void SetUp() override {
        CarSlotFixture::SetUp();
        filler = modSlot(DetailType::Fuel, {-0.9f, 0.8f, -1.5f});
        // The levels in the cases are chosen against this capacity: 39.95 leaves 0.05 litre of
        // room, less than one 0.1 pour.
        car->fuelCapacity = 40.0f;
        e.step();
    }
    FuelTankItem* labelled(float volume, float max = 20.0f) {
        FuelTankItem* can = canister(volume, max);
        // The label must be a child object of the canister and be assigned here, since the volume
        // text is written through currentVolumeText.
        can->currentVolumeText = e.createObject("Label", &can->gameObject())->addComponent<engine::TextLabel3D>();
        return can;
    }
    CarDetail* detail(FuelTankItem* can) { return can->gameObject().getComponent<CarDetail>(); }
    // Fits the canister and records the tank level at every change until it is let go.
    std::vector<float> pourAll(FuelTankItem* can, int maxFrames = 60 * 60) {
        std::vector<float> levels;
        float last = car->fuelLevel;
        can->transform().setPosition(filler->transform().position());
        for (int i = 0; i < maxFrames; ++i) {
            e.step();
            // Compares with the last recorded level, so frames between two pours add nothing and
            // each entry is one pour.
            if (car->fuelLevel != last) levels.push_back(last = car->fuelLevel);
            // An empty slot and a canister without a parent also describe the moment before
            // fitting, so the first four frames can't end the loop. maxFrames bounds a pour that
            // doesn't finish.
            if (filler->nowDetail == nullptr && can->gameObject().parent() == nullptr && i > 3) break;
        }
        return levels;
    }
};

} // namespace

TEST_F(RefuelTest, AQuarterLitreGivesTwoTenthsAndTheRestThenTheCanisterDropsOut) {
    car->fuelLevel = 10.0f;
    FuelTankItem* can = labelled(0.25f);
    std::vector<float> levels = pourAll(can);
    // 0.25 litre leaves as 0.1, 0.1 and a last 0.05, so the level changes three times: 10.1, 10.2,
    // 10.25.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 10.1f, 1e-4f);
    EXPECT_NEAR(levels[1], 10.2f, 1e-4f);
    EXPECT_NEAR(levels[2], 10.25f, 1e-4f);
    // Compared exactly: the last pour has to leave a true zero, not a rounding remainder, which
    // also makes the label read "0".
    EXPECT_EQ(can->currentVolume, 0.0f);
    EXPECT_EQ(can->currentVolumeText->text, "0/20L");
    EXPECT_EQ(filler->nowDetail, nullptr);
    EXPECT_EQ(can->car, nullptr);
    EXPECT_FALSE(detail(can)->detailRB->isKinematic()) << "a loose body again";
}

TEST_F(RefuelTest, ANearlyFullTankTakesAtMostWhatFits) {
    struct Case {
        float tank, expectedTank, expectedCan;
    };
    // A pour happens only if a whole 0.1 fits. At 39.95 there is room for 0.05, so nothing moves;
    // at 39.85 one pour gives 39.95 and leaves 19.9 in the canister, then the rest no longer fits.
    for (Case c : {Case{39.95f, 39.95f, 20.0f}, Case{39.85f, 39.95f, 19.9f}}) {
        SCOPED_TRACE(c.tank);
        car->fuelLevel = c.tank;
        FuelTankItem* can = canister(20.0f);
        pourAll(can);
        EXPECT_NEAR(car->fuelLevel, c.expectedTank, 1e-4f);
        EXPECT_NEAR(can->currentVolume, c.expectedCan, 1e-4f);
        EXPECT_EQ(filler->nowDetail, nullptr) << "released";
        EXPECT_LE(car->fuelLevel, car->fuelCapacity);
        // The loop reuses one filler, so the released canister must be out of the way and the dead
        // time over before the next one can be fitted.
        carryAway(can->gameObject());
        seconds(1.0); // the filler's dead time
    }
}

TEST_F(RefuelTest, AFullTankReleasesTheCanisterOneFrameAfterItIsFitted) {
    car->fuelLevel = 39.95f;
    FuelTankItem* can = canister(20.0f);
    carryInto(can, filler); // fitted at the first physics step after the move
    EXPECT_EQ(filler->nowDetail, nullptr);
    EXPECT_EQ(can->gameObject().parent(), nullptr);
}

TEST_F(RefuelTest, TheLabelShowsTheVolumeAsItFallsAndTheFlowIsHalfALitreASecond) {
    car->fuelLevel = 5.0f;
    FuelTankItem* first = labelled(12.345f);
    e.step();
    EXPECT_EQ(first->currentVolumeText->text, "12.345/20L") << "unrounded before any pouring";

    FuelTankItem* can = labelled(20.0f);
    e.step();
    EXPECT_EQ(can->currentVolumeText->text, "20/20L");
    carryInto(can, filler);
    // The first 0.1 litre has already left by the time carryInto returns, so start below is read
    // after that pour.
    EXPECT_EQ(can->currentVolumeText->text, "19.9/20L");
    const float start = car->fuelLevel;
    seconds(4.0);
    // Four seconds hold 20 pours of 0.1, which is 2.0 litres. The 0.11 tolerance allows one pour
    // more or less at the edges of the interval.
    EXPECT_NEAR(car->fuelLevel - start, 2.0f, 0.11f);
    EXPECT_NEAR(can->currentVolume + car->fuelLevel, 25.0f, 1e-3f) << "nothing made or lost";
    EXPECT_EQ(can->currentVolumeText->text, engine::numberToText(engine::roundOneDecimal(can->currentVolume)) + "/20L");

    // Set from outside, as a restored save or a new fill does: shown on the next frame.
    first->currentVolume = 7.25f;
    e.step();
    // 7.25 is exact in binary, so this pins how a tie is rounded: to 7.2, not up to 7.3.
    EXPECT_EQ(first->currentVolumeText->text, "7.2/20L");
}

TEST_F(RefuelTest, PullingTheCanisterOffMidFlowKeepsBothVolumesAsAfterTheLastStep) {
    car->fuelLevel = 5.0f;
    FuelTankItem* can = canister(20.0f);
    auto* pour = can->gameObject().addComponent<engine::AudioSource>();
    pour->playOnAwake = false;
    pour->loop = true;
    pour->clip = engine::ClipSynth::noise(0.5f);
    can->pourSound = pour;
    carryInto(can, filler);
    seconds(1.05);
    ASSERT_TRUE(pour->isPlaying());
    const float tank = car->fuelLevel, left = can->currentVolume;
    filler->DemontageModification();
    EXPECT_EQ(can->car, nullptr);
    e.step();
    EXPECT_FALSE(pour->isPlaying()) << "the pouring sound stops with the flow";
    seconds(2.0);
    // Exact equality on purpose: after removal no further pour may touch either volume, however
    // small the amount.
    EXPECT_EQ(car->fuelLevel, tank);
    EXPECT_EQ(can->currentVolume, left);
    EXPECT_NEAR(tank + left, 25.0f, 1e-3f);
}

TEST_F(RefuelTest, ACanisterMovedToAnotherCarWithinAStepPoursAtTheNormalRate) {
    car->fuelLevel = 5.0f;
    // Kept because newCar makes car refer to the new vehicle, and the final sum needs both tanks.
    platform::VehicleController* first = car;
    InterectableObjects* firstFiller = filler;
    newCar(8.0f)->fuelLevel = 5.0f;
    InterectableObjects* second = modSlot(DetailType::Fuel, {-0.9f, 0.8f, -1.5f});
    e.step();
    FuelTankItem* can = canister(20.0f);
    carryInto(can, firstFiller);
    ASSERT_EQ(firstFiller->nowDetail, detail(can));
    // Shorter than the 0.2 second pour interval, so the first filler's flow is still waiting for
    // its next pour when the canister changes cars.
    seconds(0.1);
    firstFiller->DemontageModification();
    carryInto(can, second);
    ASSERT_EQ(second->nowDetail, detail(can));
    const float start = car->fuelLevel;
    seconds(2.0);
    // Two seconds at 0.5 litre a second give 1.0. A leftover flow from the first car running
    // beside the new one would give about 2.0.
    EXPECT_NEAR(car->fuelLevel - start, 1.0f, 0.11f) << "one flow, not two";
    EXPECT_EQ(second->nowDetail, detail(can));
    // 5 litres in each tank plus 20 in the canister make 30.
    EXPECT_NEAR(first->fuelLevel + car->fuelLevel + can->currentVolume, 30.0f, 1e-3f);
}

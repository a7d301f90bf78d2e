// The menu's stored settings hold from a new run's first drawn frame: quality (shadows), render
// resolution and master volume, seen by the graphics device as the frame is drawn.
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/NullDevice.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/GameRuntimeFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// What the device saw of the first frame.
struct FirstFrame {
    int width = 0, height = 0;
    // The starting -1 for quality and volume matches neither case's expected values, so a field
    // left unfilled can't pass as a real reading.
    int quality = -1;
    float volume = -1.0f;
    bool shadows = false;
};

// Takes its reading at the start of frame 1 and only counts later frames, so settings applied a
// frame late still fail the test. Each override passes its call on to the null device.
class WatchingDevice : public engine::NullDevice {
public:
    explicit WatchingDevice(std::optional<FirstFrame>& seen) : seen_(seen) {}
    void beginFrame(int width, int height, int samples) override {
        frames_++;
        // The settings are copied as the frame begins; shadows starts false and turns true only if
        // a shadow map is drawn during this same frame.
        if (frames_ == 1)
            seen_ = FirstFrame{width, height, engine::Application::qualityLevel(), engine::AudioSystem::masterVolume(), false};
        NullDevice::beginFrame(width, height, samples);
    }
    void renderShadowMap(const engine::ShadowSetup& s, const std::vector<engine::MeshBatch>& b,
                         const std::vector<engine::MeshInstance>& i, bool instanced) override {
        // A count of 1 means beginFrame has already filled the optional, so the dereference is
        // valid.
        if (frames_ == 1) seen_->shadows = true;
        NullDevice::renderShadowMap(s, b, i, instanced);
    }

private:
    std::optional<FirstFrame>& seen_;
    int frames_ = 0;
};

struct Case {
    const char* name;
    bool stored;
    FirstFrame expected;
};

class StartSettings : public testing_support::GameRuntimeFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { engine::Log::setStderrEnabled(false); }
    void TearDown() override {
        GameRuntimeFixture::TearDown();
        engine::Application::setQualityLevel(2);
        engine::AudioSystem::setMasterVolume(1.0f);
    }
    std::optional<FirstFrame> seen;
};

TEST_P(StartSettings, HoldOnTheFirstDrawnFrame) {
    const Case& c = GetParam();
    // What the menu stored in an earlier run.
    engine::Application::setDataPath(dir.path());
    engine::SettingsStore::resetShared();
    if (c.stored) {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        store.setInt("qualityLevel", 0);
        store.setInt("resolution100Toggle", 0);
        store.setInt("resolution75Toggle", 0);
        store.setInt("resolution50Toggle", 1);
        store.setFloat("soundVolume", 0.2f);
        store.save();
    }
    engine::SettingsStore::resetShared();
    // The state a previous run in this process may have left.
    engine::Application::setQualityLevel(2);
    engine::Application::setResolution(0, 0, false);
    engine::AudioSystem::setMasterVolume(1.0f);

    startGame({1280, 720}, std::make_unique<WatchingDevice>(seen));
    // Straight into the game scene, whose sun casts shadows at the higher qualities.
    e().scenes().loadScene(content::kGameScene);
    e().step();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->width, c.expected.width);
    EXPECT_EQ(seen->height, c.expected.height);
    EXPECT_EQ(seen->quality, c.expected.quality);
    EXPECT_FLOAT_EQ(seen->volume, c.expected.volume);
    EXPECT_EQ(seen->shadows, c.expected.shadows);
}

// The stored case turns on only the 50 toggle, so 1280x720 is drawn at 640x360, and quality 0
// expects no shadow pass. The name becomes the test's suffix, which googletest limits to letters,
// digits and underscores, hence Volume02 for 0.2.
INSTANTIATE_TEST_SUITE_P(Stored, StartSettings,
                         ::testing::Values(Case{"Nothing", false, {1280, 720, 2, 1.0f, true}},
                                           Case{"Quality0Resolution50Volume02", true, {640, 360, 0, 0.2f, false}}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

} // namespace

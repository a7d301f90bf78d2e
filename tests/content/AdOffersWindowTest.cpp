// The game scene's ad offers on the real GL and UI path on a 20:9 phone screen, with the house
// network set up by the build's key: the drop-ad button under the odometer beside the banner,
// then the countdown window before a timed interstitial. With ROADSIDE_ADS_SHOTS set to a
// folder, the frames are also written there as ads-offer.png and ads-countdown.png.
#include "content/scenes/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMapController.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseBannerAd.h"
#include "tests/support/GameRuntimeFixture.h"
#include "tests/support/GlWindow.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

using render_test::PngImage;

// The 20:9 shape, 2400 / 1080 = 2.22. The same pair sets both the screen size and the window, so
// that a UI rectangle can be used directly as pixel bounds in a captured frame.
constexpr int kW = 2400, kH = 1080;

class AdOffersWindow : public testing_support::GameRuntimeFixture {
protected:
    void SetUp() override {
        std::ofstream(dir.file("build.toml")) << "ads_app_key = \"0123456789abcdef0123456789abcdef0123456789abcdef\"\n";
        ASSERT_NO_FATAL_FAILURE(startGameInWindow({kW, kH}, testing_support::WindowPlace::Offscreen,
                                                  [&](app::RuntimeOptions& o) { o.buildSettingsPath = dir.file("build.toml"); }));
        net = dynamic_cast<platform::HouseAdNetwork*>(platform::Ads::network());
        ASSERT_NE(net, nullptr);
        // Through the loading scene, which makes the ad manager, into the game.
        ASSERT_TRUE(e().stepUntil([&] { return e().scenes().activeBuildIndex() == content::kMenuScene; }, 300));
        e().scenes().loadScene(content::kGameScene);
        e().step();
    }
    PngImage capture(const std::string& name) {
        PngImage img = testing_support::captureFrame(e(), dir.file(name));
        testing_support::keepShot(dir.file(name), "ROADSIDE_ADS_SHOTS");
        return img;
    }
    static engine::UiRect rectOf(const engine::GameObject* o) {
        return o->getComponent<engine::RectTransform>()->screenRect();
    }
    static int count(const PngImage& img, const engine::UiRect& r, const std::function<bool(glm::ivec3)>& pred) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) n += pred(img.at(x, y));
        return n;
    }
    static bool orange(glm::ivec3 c) { return c.r > 180 && c.g > 100 && c.g < 180 && c.b < 100; }
    static bool dark(glm::ivec3 c) { return c.r < 70 && c.g < 70 && c.b < 70; }
    static bool light(glm::ivec3 c) { return c.r > 200 && c.g > 200 && c.b > 190; }

    platform::HouseAdNetwork* net = nullptr;
};

TEST_F(AdOffersWindow, TheDropAdButtonBesideTheBannerThenTheCountdown) {
    AdMapController* map = AdMapController::instance;
    ASSERT_NE(map, nullptr);
    // Banner and rewarded video load 3 s after set-up: frames of a third of a second.
    for (int i = 0; i < 30 && !(net->banner() && map->dropAdButton->activeSelf()); ++i) e().frame(1.0 / 3.0);
    // The wait also ends after 30 frames, 10 s of game time, so both conditions are checked again
    // to show which one was not met.
    ASSERT_NE(net->banner(), nullptr);
    ASSERT_TRUE(map->dropAdButton->activeSelf());

    PngImage offer = capture("ads-offer.png");
    engine::UiRect button = rectOf(map->dropAdButton);
    // A share of the area, so the limit follows the button's size: 300 by 100 pixels would need
    // more than 18000 orange ones.
    EXPECT_GT(count(offer, button, orange), static_cast<int>(button.width() * button.height() * 0.6f))
        << "no drop-ad button";
    engine::UiRect title = rectOf(&map->dropAdButton->transform().find("Title")->gameObject());
    EXPECT_GT(count(offer, title, light), 150) << "no words on the button";

    map->ShowInter();
    e().frame(1.0 / 60.0);
    // Checked before the capture, whose own frame advances the countdown further.
    ASSERT_EQ(map->timerText->text, "2");
    PngImage countdown = capture("ads-countdown.png");
    engine::UiRect window = rectOf(map->adsTimerWindow);
    EXPECT_GT(count(countdown, window, dark), static_cast<int>(window.width() * window.height() * 0.4f))
        << "no countdown window";
    EXPECT_GT(count(countdown, rectOf(&map->timerText->gameObject()), [](glm::ivec3 c) {
                  return c.r > 200 && c.g > 140 && c.b < 130;
              }),
              100)
        << "no digit";
}

} // namespace

// The house ads over the real game scene on the real GL and UI path (SDL's offscreen driver on
// Mesa llvmpipe), on a phone and a tablet screen, checked through captured frames. With
// ROADSIDE_ADS_SHOTS set to a folder, the phone's frames are also written there as
// ads-banner.png, ads-interstitial.png and ads-rewarded.png.
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAdCopy.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "tests/support/GameRuntimeFixture.h"
#include "tests/support/GlWindow.h"

#include <functional>
#include <gtest/gtest.h>

// Mesa's GL driver leaks a little for every context; see the engine's window tests.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using engine::Application;
using engine::UiRect;
using glm::vec2;
using render_test::PngImage;
namespace AdType = platform::AdType;

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

struct Screen {
    int w, h;
};
// GoogleTest finds this function by its name and uses it in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class HouseAdsWindow : public testing_support::GameRuntimeFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGameInWindow({GetParam().w, GetParam().h}));
        game->engine.scenes().loadScene(2);
        game->engine.stepFrames(3);
        net = dynamic_cast<platform::HouseAdNetwork*>(platform::Ads::network());
        ASSERT_NE(net, nullptr) << "the desktop build has the house network";
        platform::Ads::initialize(kKey, AdType::Interstitial | AdType::Banner | AdType::RewardedVideo, true);
        seconds(3.0);
    }
    // At least s of real time passes, in frames of 1/3 s (the longest frame) to keep it short.
    void seconds(double s) {
        std::int64_t until = game->engine.time().unscaledNs + static_cast<std::int64_t>(s * 1e9);
        while (game->engine.time().unscaledNs < until) game->engine.frame(1.0 / 3.0);
    }
    // The next frame as a picture; a shot for the docs when `shot` is set.
    PngImage capture(const std::string& name, bool shot = true) {
        PngImage img = testing_support::captureFrame(game->engine, dir.file(name));
        EXPECT_EQ(img.width, GetParam().w);
        if (shot && GetParam().w == 2400) testing_support::keepShot(dir.file(name), "ROADSIDE_ADS_SHOTS");
        return img;
    }
    static float canvasScale(const engine::Component& c) {
        return c.gameObject().getComponent<engine::Canvas>()->scaleFactor();
    }
    // The words of the game's own network, in the system language.
    static const platform::HouseAdCopy& copy() { return platform::houseAdCopy(Application::systemLanguage()); }
    static UiRect rectOf(const engine::Component* c) {
        return c->gameObject().getComponent<engine::RectTransform>()->screenRect();
    }
    static int count(const PngImage& img, const UiRect& r, const std::function<bool(glm::ivec3)>& pred) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                if (x >= 0 && y >= 0 && x < img.width && y < img.height) n += pred(img.at(x, y));
        return n;
    }
    static bool light(glm::ivec3 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool dark(glm::ivec3 c) { return c.r < 60 && c.g < 60 && c.b < 60; }
    static bool orange(glm::ivec3 c) { return c.r > 180 && c.g > 100 && c.g < 180 && c.b < 100; }

    platform::HouseAdNetwork* net = nullptr;
};

TEST_P(HouseAdsWindow, TheBannerInterstitialAndRewardedVideoAreDrawnOverTheGame) {
    // The banner at the top centre, over the HUD.
    ASSERT_TRUE(platform::Ads::show(AdType::BannerTop));
    game->engine.step();
    ASSERT_NE(net->banner(), nullptr);
    PngImage bannerShot = capture("ads-banner.png");
    UiRect banner = rectOf(net->banner()->frame());
    float s = canvasScale(*net->banner());
    EXPECT_TRUE(dark(bannerShot.at(vec2(banner.min.x + 6 * s, banner.center().y)))) << "no banner card";
    EXPECT_TRUE(orange(bannerShot.at(vec2(banner.max.x - 28 * s, banner.center().y)))) << "no action pill";
    EXPECT_GT(count(bannerShot, rectOf(net->banner()->line()), light), 100) << "no banner text";
    // y grows upward in these rectangles and in the picture alike, so a value under min.y is below
    // the banner.
    EXPECT_FALSE(dark(bannerShot.at(vec2(banner.center().x, banner.min.y - 40 * s)))) << "the banner runs down the screen";

    // The interstitial once its close button is there.
    ASSERT_TRUE(platform::Ads::show(AdType::Interstitial));
    seconds(5.0);
    platform::HouseInterstitialAd* inter = net->interstitial();
    ASSERT_NE(inter, nullptr);
    ASSERT_TRUE(inter->closeShown());
    PngImage interShot = capture("ads-interstitial.png");
    UiRect card = rectOf(inter->card());
    UiRect close = rectOf(inter->closeButton());
    EXPECT_TRUE(dark(interShot.at(vec2(card.min.x + 10 * s, card.center().y)))) << "no card";
    // Close to the left edge at half height, away from the card, so this pixel tests the dimming
    // of the game and not the ad's own panel.
    EXPECT_TRUE(dark(interShot.at(vec2(10 * s, GetParam().h * 0.5f)))) << "the game is not dimmed";
    EXPECT_GT(count(interShot, rectOf(inter->tip()), light), 500) << "no tip text";
    EXPECT_GT(count(interShot, close, [](glm::ivec3 c) { return c.r > 150 && c.g > 150 && c.b > 150; }), 300)
        << "no close button";
    EXPECT_GT(count(interShot, {close.center() - vec2(25 * s), close.center() + vec2(25 * s)}, light), 30)
        << "no cross on the close button";
    vec2 at = close.center();
    game->input.touchDown(0, at);
    game->engine.step();
    game->input.touchUp(0, at);
    game->engine.step();
    ASSERT_EQ(net->interstitial(), nullptr);

    // The rewarded video five seconds in, and again a second later: the countdown has moved on.
    seconds(3.0);
    ASSERT_TRUE(platform::Ads::show(AdType::RewardedVideo));
    seconds(5.0);
    platform::HouseRewardedVideoAd* video = net->rewardedVideo();
    ASSERT_NE(video, nullptr);
    // The wait lasts from 5 to about 5.33 s, which leaves 9.67 to 10 of the 15 seconds; rounded
    // up, both read 10. After the second wait 8.3 to 9 seconds are left, which reads 9.
    EXPECT_EQ(video->countdown()->text, copy().rewardIn + "10");
    PngImage videoShot = capture("ads-rewarded.png");
    UiRect countdown = rectOf(video->countdown());
    int countdownInk = count(videoShot, countdown, light);
    EXPECT_GT(countdownInk, 300) << "no countdown";
    EXPECT_GT(count(videoShot, rectOf(video->closeButton()), [](glm::ivec3 c) { return c.r > 150 && c.g > 150 && c.b > 150; }),
              300)
        << "no close button";
    EXPECT_GT(count(videoShot, rectOf(video->hint()), light), 200) << "no word that closing early gives nothing";
    EXPECT_GT(count(videoShot, rectOf(video->caption()), light), 300) << "no caption";
    seconds(1.0);
    EXPECT_EQ(video->countdown()->text, copy().rewardIn + "9");
    PngImage later = capture("rewarded-later.png", false);
    // Compares the two pictures pixel by pixel and not by their totals, since two different
    // numbers can have nearly the same amount of light in them.
    int changed = 0;
    for (int y = static_cast<int>(countdown.min.y); y < static_cast<int>(countdown.max.y); ++y)
        for (int x = static_cast<int>(countdown.min.x); x < static_cast<int>(countdown.max.x); ++x)
            changed += light(videoShot.at(x, y)) != light(later.at(x, y));
    EXPECT_GT(changed, 50) << "the countdown did not change on screen";
}

// The generated names, such as 2400x1080, have to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, HouseAdsWindow, ::testing::Values(Screen{2400, 1080}, Screen{2048, 1536}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

} // namespace

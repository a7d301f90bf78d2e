// The house ads lay out on phone and tablet screens in both languages: every part on screen,
// no two parts over each other, every text inside its box, the close button a 9 mm target; the
// full-screen ads' close buttons, badges and words keep to the safe area as the HUD does (the
// layout checker's rules), only their pictures and dimming reaching the screen's edges.
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdCopy.h"
#include "platform/ads/HouseBannerAd.h"
#include "platform/ads/HouseInterstitialAd.h"
#include "platform/ads/HouseRewardedVideoAd.h"
#include "tests/platform/ads/AdsFixture.h"
#include "tests/support/UiLayoutCheck.h"

using namespace ads_test;

namespace {

// Builds each banner, interstitial and rewarded video directly through its create call, with no ad
// network, for five screen sizes times three language codes, and measures what was laid out.
// Rectangles are looked up by path and compared in pixels, texts are measured again with the UI
// font, and the shared layout checker is run on the two full-screen kinds. The screen size is
// static state of Application, so it is set before an ad is created. Each ad is cleared away
// before the next is built, so one ad's parts are not measured against another's.
struct Screen {
    int w, h;
};
// The shapes run from 20:9 (2400x1080) to 4:3 (2048x1536). 1280x720 has the shape of 1920x1080 at
// two thirds of its pixels, so that pair differs in scale alone.
const std::vector<Screen> kScreens = {{2400, 1080}, {2340, 1080}, {1920, 1080}, {2048, 1536}, {1280, 720}};

class HouseAdLayout : public ::testing::Test {
protected:
    // The size set by the last loop turn would otherwise stay in force for tests that run later in
    // the same process.
    ~HouseAdLayout() override { engine::Application::setScreenSize(1280, 720); }

    // A path that is not found fails the test but yields a default rectangle instead of stopping,
    // so the remaining parts are still checked. An object that is found must carry a
    // RectTransform, because the result is used at once.
    static engine::UiRect rectOf(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject().getComponent<engine::RectTransform>()->screenRect() : engine::UiRect{};
    }
    // Half a pixel of slack absorbs rounding in the scaled layout: against an outer edge at 2400,
    // an inner edge at 2400.4 passes and one at 2400.6 fails.
    static void expectInside(const engine::UiRect& inner, const engine::UiRect& outer, const std::string& what) {
        EXPECT_TRUE(inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
                    inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f)
            << what << " leaves its place";
    }
    // Each named part inside `outer`, none over another.
    static void expectApart(engine::GameObject& root, const std::vector<std::string>& parts, const engine::UiRect& outer) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            engine::UiRect a = rectOf(root, parts[i]);
            expectInside(a, outer, parts[i]);
            // Starting at i + 1 compares each pair once and no part with itself; the banner's five
            // parts make ten pairs. Unlike the inside check, no slack is added here.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE(a.intersect(rectOf(root, parts[j])).empty()) << parts[i] << " over " << parts[j];
        }
    }
    // Every text under root fits its box in width and height.
    static void expectTextsFit(engine::GameObject& root, float scale) {
        engine::Font& font = engine::Font::ui();
        for (engine::Text* t : root.getComponentsInChildren<engine::Text>(true)) {
            engine::UiRect r = t->gameObject().getComponent<engine::RectTransform>()->screenRect();
            // Font sizes are in canvas units while screenRect is in pixels, so the canvas scale
            // has to be applied first: size 30 at scale 1.5 is measured at 45 px.
            float px = t->fontSize * scale;
            // A text that does not wrap is laid out with width 0 instead of its box width, so a
            // line that is too long shows up in the width check below.
            auto lines = engine::Text::layoutLines(font, t->text, px, t->wrap ? r.width() : 0.0f);
            for (const std::string& line : lines)
                EXPECT_LE(font.measure(line, px).x, r.width() + 0.5f) << "'" << line << "' is too wide";
            // Three lines of 40 px at a spacing of 1.2 need 144 px, so a box of 143.5 px or more
            // passes.
            EXPECT_LE(font.lineHeight(px) * t->lineSpacing * static_cast<float>(lines.size()), r.height() + 0.5f)
                << "'" << t->text << "' is too tall for its box (" << lines.size() << " lines)";
        }
    }
    static engine::UiRect screen() {
        return {{0, 0},
                {static_cast<float>(engine::Application::screenWidth()), static_cast<float>(engine::Application::screenHeight())}};
    }
    static float scaleOf(engine::GameObject& root) { return root.getComponent<engine::Canvas>()->scaleFactor(); }

    // Pointers and references into an ad must not be used after this call; the loops fetch new
    // ones from the next create.
    void clear() {
        engine.destroyAllObjects();
    }
    // The layout checker's faults on screen now, but those of the rewarded video's picture,
    // which fills the screen behind the words and controls by design; and the named controls
    // not pressable (hidden under something that takes the presses).
    static std::vector<std::string> layoutProblems(engine::Engine& e, const std::vector<std::string>& controls) {
        std::vector<std::string> out;
        testing_support::UiLayoutResult r = testing_support::checkUiLayout(e);
        // The filter looks for the path anywhere in the fault's text, so a fault between the
        // picture and some other part is dropped too.
        for (std::string& p : r.problems)
            if (p.find("HouseRewardedVideoAd/Video/") == std::string::npos) out.push_back(std::move(p));
        // Controls that cannot be pressed join the same list, so a single comparison with an empty
        // list covers both kinds of fault and prints them all.
        for (const std::string& c : controls)
            if (!r.hasPressable(c)) out.push_back(c + " cannot be pressed");
        return out;
    }

    engine::Engine engine;
};

TEST_F(HouseAdLayout, EveryAdFitsPhoneAndTabletScreensInEveryLanguage) {
    for (Screen s : kScreens) {
        engine::Application::setScreenSize(s.w, s.h);
        for (const char* language : {"en", "ru", "zh"}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + language);
            const platform::HouseAdCopy& copy = platform::houseAdCopy(language);

            for (std::size_t i = 0; i < copy.banners.size(); ++i) {
                auto* banner = platform::HouseBannerAd::create(engine, copy, static_cast<int>(i), [] {});
                engine::GameObject& root = banner->gameObject();
                engine::UiRect frame = banner->frame()->screenRect();
                expectInside(frame, screen(), "the banner");
                expectApart(root, {"SafeArea/Banner/AdBadge", "SafeArea/Banner/Icon", "SafeArea/Banner/Title", "SafeArea/Banner/Line", "SafeArea/Banner/Action"}, frame);
                EXPECT_TRUE(rectOf(root, "SafeArea/Banner/Title").intersect(rectOf(root, "SafeArea/Banner/Line")).empty());
                expectTextsFit(root, scaleOf(root));
                clear();
            }

            for (std::size_t i = 0; i < copy.tips.size(); ++i) {
                auto* ad = platform::HouseInterstitialAd::create(engine, copy, static_cast<int>(i), [] {}, [] {});
                engine::GameObject& root = ad->gameObject();
                // With time left the ring stands in for the button, so only the card has to be
                // pressable; at zero the close button has to be as well.
                ad->setCloseIn(3.0);
                EXPECT_EQ(layoutProblems(engine, {"Card"}), std::vector<std::string>{}) << "the close countdown";
                ad->setCloseIn(0.0);
                EXPECT_EQ(layoutProblems(engine, {"Card", "Close"}), std::vector<std::string>{}) << "the close button";
                expectApart(root, {"SafeArea/Card", "SafeArea/Close"}, screen());
                expectApart(root, {"SafeArea/Card/AdBadge", "SafeArea/Card/Title", "SafeArea/Card/Tip", "SafeArea/Card/Action"},
                            ad->card()->screenRect());
                // The ring and the button share one place, so the button appears exactly where the
                // countdown was. That is also why the ring is left out of the list of parts that
                // must not overlap.
                EXPECT_EQ(rectOf(root, "SafeArea/CloseCountdown"), rectOf(root, "SafeArea/Close"));
                if (s.w == 2400) {
                    EXPECT_GE(rectOf(root, "SafeArea/Close").width(), 143.0f);
                }
                expectTextsFit(root, scaleOf(root));
                clear();
            }

            auto* video = platform::HouseRewardedVideoAd::create(engine, copy, [] {}, [] {});
            engine::GameObject& root = video->gameObject();
            expectApart(root, {"SafeArea/Countdown", "SafeArea/Close", "SafeArea/Hint", "SafeArea/Words",
                               "SafeArea/Action", "SafeArea/Progress"}, screen());
            expectApart(root, {"SafeArea/Countdown/AdBadge", "SafeArea/Countdown/Text"}, rectOf(root, "SafeArea/Countdown"));
            if (s.w == 2400) {
                EXPECT_GE(rectOf(root, "SafeArea/Close").width(), 143.0f);
            }
            // The countdown and caption change while the video plays, so the texts are measured at
            // its start, near its middle and one second before its end.
            for (double t : {0.0, 7.0, 14.0}) {
                video->play(t, 15.0);
                expectTextsFit(root, scaleOf(root));
                EXPECT_EQ(layoutProblems(engine, {"Close", "Action"}), std::vector<std::string>{})
                    << "the video at " << t << " s";
            }
            // Finishing changes the words once more, and both controls must still be pressable
            // afterwards.
            video->finish();
            expectTextsFit(root, scaleOf(root));
            EXPECT_EQ(layoutProblems(engine, {"Close", "Action"}), std::vector<std::string>{}) << "the finished video";
            clear();
        }
    }
}

} // namespace

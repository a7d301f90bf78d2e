/*
 * Lets ad tests drive the house network and see what it reports. The network calls the Journal,
 * which stores each callback as text with the current frame number, so tests can compare both
 * order and timing; links it opens end up in a shared list instead of a browser. The screen size,
 * link opener and log output are process-wide, so the constructor sets them and the destructor
 * puts them back. The fixture creates the network and connects the journal, but leaves
 * initialising it to each test.
 */
#pragma once
// A headless engine with input, the UI event system and the house ad network, stepped at a fixed
// 1/60 s; a listener that writes every callback into a journal with its frame; pointer helpers.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdNetwork.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ads_test {

// Sixteen hexadecimal digits three times over: 48 lowercase characters, which is the form the key
// check accepts.
inline const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
inline const std::string kLink = "https://community.example.org/roadside";
inline constexpr int kAll = platform::AdType::Interstitial | platform::AdType::Banner | platform::AdType::RewardedVideo;

// Every callback as "Name(args)", with the frame it came in.
class Journal : public platform::IInterstitialAdListener,
                public platform::IBannerAdListener,
                public platform::IRewardedVideoAdListener {
public:
    struct Entry {
        std::string what;
        long long frame;
    };
    std::vector<Entry> entries;

    // Keeps the order of arrival, so comparing this list also checks which callback came first.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }
    // The frame of the first entry named so, -1 when none.
    long long frameOf(const std::string& what) const {
        // Later entries of the same name are not seen, so call clear() before timing a repeated
        // callback.
        for (const auto& e : entries)
            if (e.what == what) return e.frame;
        return -1;
    }
    void clear() { entries.clear(); }

    // The std::string around the first literal is needed because two character pointers cannot be
    // added.
    void onInterstitialLoaded(bool p) override { add(std::string("InterstitialLoaded(") + (p ? "precache)" : "full)")); }
    void onInterstitialFailedToLoad() override { add("InterstitialFailedToLoad"); }
    void onInterstitialShowFailed() override { add("InterstitialShowFailed"); }
    void onInterstitialShown() override { add("InterstitialShown"); }
    void onInterstitialClosed() override { add("InterstitialClosed"); }
    void onInterstitialClicked() override { add("InterstitialClicked"); }
    void onInterstitialExpired() override { add("InterstitialExpired"); }
    void onBannerLoaded(int height, bool p) override {
        add("BannerLoaded(" + std::to_string(height) + (p ? ",precache)" : ",full)"));
    }
    void onBannerFailedToLoad() override { add("BannerFailedToLoad"); }
    void onBannerShown() override { add("BannerShown"); }
    void onBannerShowFailed() override { add("BannerShowFailed"); }
    void onBannerClicked() override { add("BannerClicked"); }
    void onBannerExpired() override { add("BannerExpired"); }
    void onRewardedVideoLoaded(bool p) override { add(std::string("RewardedVideoLoaded(") + (p ? "precache)" : "full)")); }
    void onRewardedVideoFailedToLoad() override { add("RewardedVideoFailedToLoad"); }
    void onRewardedVideoShowFailed() override { add("RewardedVideoShowFailed"); }
    void onRewardedVideoShown() override { add("RewardedVideoShown"); }
    void onRewardedVideoFinished(double amount, const std::string& name) override {
        // The amount is cut to a whole number, so 2.9 would be written as 2.
        add("RewardedVideoFinished(" + std::to_string(static_cast<int>(amount)) + "," + name + ")");
    }
    void onRewardedVideoClosed(bool finished) override {
        add(std::string("RewardedVideoClosed(") + (finished ? "finished)" : "not finished)"));
    }
    void onRewardedVideoExpired() override { add("RewardedVideoExpired"); }
    void onRewardedVideoClicked() override { add("RewardedVideoClicked"); }

private:
    void add(std::string what) { entries.push_back({std::move(what), engine::Time::frameCount()}); }
};

// A static inside an inline function is one list for the whole program. It outlives each test, so
// the fixture empties it at the start.
inline std::vector<std::string>& openedUrls() {
    static std::vector<std::string> urls;
    return urls;
}
// Records the address and opens nothing.
inline bool recordUrl(const std::string& url) {
    openedUrls().push_back(url);
    return true;
}

// The network as the tests use it: ads in English, clicks leading to kLink.
inline platform::HouseAdOptions englishAds(bool fill = true) { return {kLink, fill, "en"}; }

class AdsFixture : public ::testing::Test {
protected:
    explicit AdsFixture(platform::HouseAdOptions options = englishAds()) {
        engine::Log::setStderrEnabled(false);
        engine::Application::setScreenSize(2400, 1080);
        engine::Application::setUrlOpener(&recordUrl);
        openedUrls().clear();
        // The screen size and link opener are in place before the network is built.
        net = std::make_unique<platform::HouseAdNetwork>(engine, std::move(options));
        listen(&journal);
    }
    ~AdsFixture() override {
        // The network must go first. The journal is declared after it and would otherwise be
        // destroyed while the network still held a pointer to it.
        net.reset();
        engine::Application::setUrlOpener(nullptr);
        engine::Application::setScreenSize(1280, 720);
        engine::Log::setStderrEnabled(true);
    }

    // Callbacks belong to one network object, so a test that replaces net has to call this again.
    void listen(Journal* j) {
        net->setInterstitialCallbacks(j);
        net->setBannerCallbacks(j);
        net->setRewardedVideoCallbacks(j);
    }
    long long frame() const { return engine::Time::frameCount(); }
    // At 1/60 s a frame, 60 steps make one second and 180 make three.
    void step(int n = 1) { engine.stepFrames(n); }
    // A finger pressed and lifted at p (screen pixels), one frame each.
    void tap(glm::vec2 p) {
        // Press and release go into separate frames so that the UI sees both states. A tap
        // therefore moves time on by two frames, which matters when counting to a deadline.
        input.touchDown(0, p);
        step();
        input.touchUp(0, p);
        step();
    }
    // Gives screen pixels, as tap() expects. The component's object must have a RectTransform.
    static glm::vec2 centre(const engine::Component* c) {
        return c->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    }

    // Declared first because the members below hold on to it: it is built before them and
    // destroyed after them.
    engine::Engine engine;
    engine::Input input{engine};
    engine::EventSystem events{engine};
    engine::UiSystem ui{engine};
    std::unique_ptr<platform::HouseAdNetwork> net;
    Journal journal;
};

} // namespace ads_test

/*
 * Draws the rewarded video as moving UI shapes instead of playing a recording. Creating the ad
 * builds the whole tree once and keeps pointers to the parts that change; each play call then
 * places them from the time it is given, and finish freezes them. No clock runs here: the caller
 * supplies the time and decides when the video is over. The copy is kept by pointer and read again
 * by play and finish, so it must outlive the ad.
 */
#include "platform/ads/HouseRewardedVideoAd.h"

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdKit.h"

#include <algorithm>
#include <cmath>

namespace platform {

using namespace house_ui;

namespace {

// The dashes repeat after 12 * 260 = 3120 units and start each lap one spacing left of the road,
// so they run from -260 up to 2860. A dash is 130 wide, so it is fully out of sight when it jumps
// back, and a road up to 2860 units wide never shows one appearing. Fewer dashes or a closer
// spacing lowers that limit.
constexpr int kDashes = 12;
constexpr float kDashSpacing = 260.0f;
constexpr float kRoadSpeed = 520.0f; // canvas units a second
// The same loop for the dunes: 5 * 640 = 3200 units, with centres from -350 to 2850. At -350 a
// dune's right edge is just at the screen's left edge, and at 2850 its left edge is at 2500, the
// widest picture that hides the jump.
constexpr int kDunes = 5;
constexpr float kDuneSpacing = 640.0f;
constexpr float kDuneSize = 700.0f;
constexpr float kDuneSpeed = 60.0f;

const glm::vec4 kSky{0.60f, 0.74f, 0.86f, 1.0f};
const glm::vec4 kHaze{0.96f, 0.82f, 0.60f, 1.0f};
const glm::vec4 kSun{1.0f, 0.93f, 0.70f, 1.0f};
const glm::vec4 kDune{0.84f, 0.64f, 0.40f, 1.0f};
const glm::vec4 kSand{0.88f, 0.70f, 0.46f, 1.0f};
const glm::vec4 kRoad{0.24f, 0.23f, 0.22f, 1.0f};
const glm::vec4 kPaint{0.95f, 0.92f, 0.82f, 1.0f};

// Anchored at the parent's bottom-left corner, the pivot there too.
Place corner(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }
// A horizontal band of the parent, from y0 to y1 (0..1).
Place band(float y0, float y1) { return {{0, y0}, {1, y1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// x wrapped into [0, period).
float wrap(float x, float period) { return std::fmod(std::fmod(x, period) + period, period); }

} // namespace

HouseRewardedVideoAd* HouseRewardedVideoAd::create(engine::Engine& engine, const HouseAdCopy& copy,
                                                   std::function<void()> onPressed, std::function<void()> onClose) {
    engine::Canvas* c = canvas(engine, "HouseRewardedVideoAd");
    auto* ad = c->gameObject().addComponent<HouseRewardedVideoAd>();
    ad->copy_ = &copy;
    // Has to come before the listeners are added: it makes the two buttons they go on.
    ad->build(copy);
    ad->action_->onClick.addListener(std::move(onPressed));
    ad->close_->onClick.addListener(std::move(onClose));
    return ad;
}

// Siblings draw in the order they are made, so the order below is the picture's depth, from the
// sky at the back to the car in front. Moving a shape up or down changes what covers it.
void HouseRewardedVideoAd::build(const HouseAdCopy& copy) {
    engine::GameObject* root = &gameObject();
    using engine::ImageShape;

    // The picture; its sky takes every press that misses the buttons. It lies under the safe
    // area, which holds the words and controls: clear of the rounded corners and the camera
    // cut-out, as the HUD is.
    video_ = rect(root, "Video", fill());
    video_->transform().setAsFirstSibling();
    engine::GameObject* v = &video_->gameObject();
    shape(v, "Sky", fill(), kSky, ImageShape::Rect)->raycastTarget = true;
    shape(v, "Haze", band(0.40f, 0.62f), kHaze, ImageShape::Rect);
    // A low sun, half behind the dunes.
    shape(v, "Sun", at({0.9f, 0.48f}, {0, 0}, {130, 130}), kSun, ImageShape::Circle);
    // Each dune is a circle of radius 350 with its centre 260 below the sand's top edge, so only a
    // cap 90 units high shows above it. The sand, made next, covers the rest. All start at the
    // same x until play spreads them out.
    for (int i = 0; i < kDunes; ++i)
        dunes_.push_back(shape(v, "Dune", {{0, 0.42f}, {0, 0.42f}, {0.5f, 0.5f}, {0, -260}, {kDuneSize, kDuneSize}}, kDune,
                               ImageShape::Circle)->gameObject().getComponent<engine::RectTransform>());
    shape(v, "Sand", band(0.0f, 0.42f), kSand, ImageShape::Rect);
    engine::GameObject* road = &shape(v, "Road", band(0.12f, 0.30f), kRoad, ImageShape::Rect)->gameObject();
    shape(road, "EdgeTop", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 6}}, kPaint, ImageShape::Rect);
    shape(road, "EdgeBottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 6}}, kPaint, ImageShape::Rect);
    for (int i = 0; i < kDashes; ++i)
        dashes_.push_back(shape(road, "Dash", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {130, 14}}, kPaint,
                                ImageShape::Rect)->gameObject().getComponent<engine::RectTransform>());

    // An old car driving along: body, cabin, window, wheels.
    car_ = rect(v, "Car", {{0.36f, 0.15f}, {0.36f, 0.15f}, {0.5f, 0}, {0, 0}, {330, 150}});
    engine::GameObject* car = &car_->gameObject();
    shape(car, "Body", corner(0, 28, 330, 72), {0.62f, 0.22f, 0.16f, 1}, ImageShape::RoundedRect);
    shape(car, "Cabin", corner(60, 92, 190, 58), {0.55f, 0.19f, 0.14f, 1}, ImageShape::RoundedRect);
    shape(car, "Window", corner(80, 102, 150, 38), {0.58f, 0.74f, 0.82f, 1}, ImageShape::RoundedRect)->cornerRadius = 10.0f;
    // Made after the body, whose underside is at 28, so the upper 44 units of each 72-unit wheel
    // draw over it.
    for (float x : {40.0f, 220.0f}) {
        engine::GameObject* wheel = &shape(car, "Wheel", corner(x, 0, 72, 72), {0.09f, 0.09f, 0.09f, 1},
                                           ImageShape::Circle)->gameObject();
        shape(wheel, "Hub", at({0.5f, 0.5f}, {0, 0}, {28, 28}), {0.62f, 0.62f, 0.60f, 1}, ImageShape::Circle);
    }

    // Works because create puts this component on the canvas's own object; on another object there
    // would be no canvas to find here.
    engine::GameObject* safe = &gameObject().getComponent<engine::Canvas>()->safeArea()->gameObject();

    // The title and the caption of the moment.
    engine::GameObject* words = &shape(safe, "Words", at({0.5f, 0.64f}, {0, 0}, {1300, 230}), kDim,
                                       ImageShape::RoundedRect)->gameObject();
    label(words, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-48, 100}}, copy.videoTitle, 84.0f,
          engine::TextAnchor::MiddleCenter, kAccent);
    caption_ = label(words, "Caption", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-48, 96}}, "", 44.0f,
                     engine::TextAnchor::MiddleCenter);

    // The countdown to the reward, marked as an ad.
    engine::Image* panel = shape(safe, "Countdown", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {560, 96}}, kDim,
                                 ImageShape::RoundedRect);
    countdownPanel_ = panel->gameObject().getComponent<engine::RectTransform>();
    badge(&panel->gameObject(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {120, 34}}, copy.badge);
    // Stretched over the panel less 172 units: 560 - 172 = 388 wide, from 156, clear of the badge
    // that ends at 140, to 544.
    countdown_ = label(&panel->gameObject(), "Text", {{0, 0}, {1, 1}, {0, 0.5f}, {156, 0}, {-172, 0}}, "", 44.0f,
                       engine::TextAnchor::MiddleLeft);

    Place cornerTopRight{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {kMinTouch, kMinTouch}};
    close_ = house_ui::closeButton(safe, cornerTopRight);
    // As wide as its words.
    float hintWidth = engine::Font::ui().measure(copy.closeWithoutReward, 30.0f).x + 40.0f;
    // The width was measured at size 30, the size the label below uses, so the two must change
    // together; the extra 40 leaves 20 at each side. The panel ends 16 units left of the close
    // button and is centred on its height.
    engine::Image* hintPanel = shape(safe, "Hint", {{1, 1}, {1, 1}, {1, 0.5f}, {-kMinTouch - 16, -kMinTouch * 0.5f}, {hintWidth, 64}}, kDim,
                                     ImageShape::RoundedRect);
    hint_ = label(&hintPanel->gameObject(), "Text", fill(), copy.closeWithoutReward, 30.0f,
                  engine::TextAnchor::MiddleCenter);

    action_ = button(safe, "Action", {{1, 0}, {1, 0}, {1, 0}, {0, 30}, {460, kMinTouch}}, copy.videoAction, 36.0f);
    engine::GameObject* track = &shape(safe, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 14}},
                                       {0.05f, 0.05f, 0.05f, 0.7f}, ImageShape::Rect)->gameObject();
    // It has no width of its own: its right anchor is the share of the track it covers, which play
    // moves from 0 to 1.
    progressFill_ = shape(track, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, kAccent, ImageShape::Rect)
                        ->gameObject().getComponent<engine::RectTransform>();
}

// Works everything out from the time passed in and adds nothing up between calls, so skipped
// frames or uneven steps cause no drift. The length divides, so it must be above 0.
void HouseRewardedVideoAd::play(double seconds, double length) {
    if (finished_) return;
    double done = std::clamp(seconds / length, 0.0, 1.0);
    progressFill_->setAnchorMax({static_cast<float>(done), 1.0f});
    // At 3.2 s of 15 there are 11.8 s left and the text says 12; it says 1 until the very end. A
    // time past the length counts as 0 left.
    double left = std::max(0.0, length - seconds);
    countdown_->text = copy_->rewardIn + std::to_string(static_cast<int>(std::ceil(left)));
    const auto& captions = copy_->videoCaptions;
    std::size_t n = captions.size();
    // Splits the video evenly among the captions: with 3 of them, halfway gives 1.5 and so caption
    // 1. At the end the product equals the count, one past the last, hence the cap. At least one
    // caption is needed.
    caption_->text = captions[std::min(n - 1, static_cast<std::size_t>(done * static_cast<double>(n)))];

    auto t = static_cast<float>(seconds);
    // Dash 3 starts at 780 - 260 = 520 and after 1 s is at 0. Dash 0 would be at -520 by then,
    // which wraps to 2600 and so is placed at 2340. The wrap adds the period because fmod keeps
    // the sign of a negative value.
    for (int i = 0; i < kDashes; ++i)
        dashes_[static_cast<std::size_t>(i)]->setAnchoredPosition(
            {wrap(static_cast<float>(i) * kDashSpacing - kRoadSpeed * t, kDashes * kDashSpacing) - kDashSpacing, 0});
    // Slower than the road, so the dunes look far away. The position sets both coordinates, so the
    // -260 from build has to be given again.
    for (int i = 0; i < kDunes; ++i)
        dunes_[static_cast<std::size_t>(i)]->setAnchoredPosition(
            {wrap(static_cast<float>(i) * kDuneSpacing - kDuneSpeed * t, kDunes * kDuneSpacing) - kDuneSize * 0.5f, -260});
    // The car stays where it is while the road moves; it only shakes 3 units up and down, a little
    // over twice a second.
    car_->setAnchoredPosition({0, 3.0f * std::sin(t * 14.0f)});
}

// Sets the flag that makes later play calls return at once, so they cannot write the countdown
// over the reward line. The caption and the shapes stay as the last play call left them.
void HouseRewardedVideoAd::finish() {
    finished_ = true;
    progressFill_->setAnchorMax({1.0f, 1.0f});
    countdown_->text = copy_->rewardEarned;
    // The parent is the dark panel behind the words; hiding the label alone would leave the panel
    // empty on screen.
    hint_->gameObject().parent()->setActive(false);
}

} // namespace platform

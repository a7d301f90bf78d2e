/*
 * Builds the banner in one pass: a canvas, the component that stands for the ad, then the strip
 * and its parts. The component is added first so that the pointers its getters return can be
 * filled in as each part is made; a component added any other way would leave them null. Nothing
 * here changes after that, and a press reaches the caller only through the function it passed in.
 */
#include "platform/ads/HouseBannerAd.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/HouseAdKit.h"

namespace platform {

using namespace house_ui;

HouseBannerAd* HouseBannerAd::create(engine::Engine& engine, const HouseAdCopy& copy, int creative,
                                     std::function<void()> onPressed) {
    engine::Canvas* c = canvas(engine, "HouseBannerAd");
    c->sortingOrder = kBannerSortingOrder;
    // Over the game, not a menu: the pad's focus never lands on the banner.
    c->padNavigable = false;
    auto* ad = c->gameObject().addComponent<HouseBannerAd>();
    // The remainder lets a running count pick the creative: with 3 banners, creative 4 shows
    // banner 1. The copy must hold at least one banner, as its count is the divisor.
    const HouseBannerCreative& words = copy.banners[static_cast<std::size_t>(creative) % copy.banners.size()];

    // The whole strip is one button: a press anywhere on it opens the ad.
    engine::Image* bg = shape(&c->safeArea()->gameObject(), "Banner", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kWidth, kHeight}},
                              kCard, engine::ImageShape::RoundedRect);
    bg->raycastTarget = true;
    engine::GameObject* b = &bg->gameObject();
    ad->frame_ = b->getComponent<engine::RectTransform>();
    ad->button_ = b->addComponent<engine::Button>();
    ad->button_->targetGraphic = bg;
    ad->button_->onClick.addListener(std::move(onPressed));

    // Picture at the left, the badge, title and line stacked beside it, the action at the right.
    auto topLeft = [](float x, float y, float width, float height) {
        return Place{{0, 1}, {0, 1}, {0, 1}, {x, y}, {width, height}};
    };
    auto* icon = shape(b, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {88, 88}}, kAccent,
                       engine::ImageShape::Circle);
    label(&icon->gameObject(), "Letter", fill(), "R", 52.0f, engine::TextAnchor::MiddleCenter, kBadgeText);
    constexpr float kColumn = 118.0f;
    // 660 - 118 - 150 - 28 = 364, so the text ends at 482, 12 units short of the action, whose
    // left edge is at 660 - 16 - 150 = 494.
    constexpr float kColumnWidth = kWidth - kColumn - kActionWidth - 28.0f;
    badge(b, topLeft(kColumn, -10, 112, 28), copy.badge);
    ad->title_ = label(b, "Title", topLeft(kColumn, -40, kColumnWidth, 38), words.title, 27.0f,
                       engine::TextAnchor::MiddleLeft, kAccent);
    ad->line_ = label(b, "Line", topLeft(kColumn, -80, kColumnWidth, 48), words.line, 19.0f,
                      engine::TextAnchor::UpperLeft, kTextLight);
    auto* action = shape(b, "Action", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {kActionWidth, 72}}, kButton,
                         engine::ImageShape::RoundedRect);
    label(&action->gameObject(), "Text", fill(6.0f), words.action, 24.0f, engine::TextAnchor::MiddleCenter);
    return ad;
}

} // namespace platform

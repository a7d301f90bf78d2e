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
    auto* ad = c->gameObject().addComponent<HouseBannerAd>();
    const HouseBannerCreative& words = copy.banners[static_cast<std::size_t>(creative) % copy.banners.size()];

    // The whole strip is one button: a press anywhere on it opens the ad.
    engine::Image* bg = shape(&c->gameObject(), "Banner", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kWidth, kHeight}},
                              kCard, engine::ImageShape::RoundedRect);
    bg->raycastTarget = true;
    engine::GameObject* b = &bg->gameObject();
    ad->frame_ = b->getComponent<engine::RectTransform>();
    ad->button_ = b->addComponent<engine::Button>();
    ad->button_->targetGraphic = bg;
    ad->button_->onClick.addListener(std::move(onPressed));

    auto row = [](float x, float width, float height) {
        return Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {width, height}};
    };
    badge(b, row(16, 120, 34), copy.badge);
    auto* icon = shape(b, "Icon", row(150, 88, 88), kAccent, engine::ImageShape::Circle);
    label(&icon->gameObject(), "Letter", fill(), "R", 52.0f, engine::TextAnchor::MiddleCenter, kBadgeText);
    ad->title_ = label(b, "Title", {{0, 0.5f}, {0, 0.5f}, {0, 0}, {252, 2}, {508, 50}}, words.title, 32.0f,
                       engine::TextAnchor::LowerLeft, kAccent);
    ad->line_ = label(b, "Line", {{0, 0.5f}, {0, 0.5f}, {0, 1}, {252, -4}, {508, 44}}, words.line, 24.0f,
                      engine::TextAnchor::UpperLeft, kText);
    auto* action = shape(b, "Action", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {168, 76}}, kAction,
                         engine::ImageShape::RoundedRect);
    label(&action->gameObject(), "Text", fill(6.0f), words.action, 28.0f, engine::TextAnchor::MiddleCenter);
    return ad;
}

} // namespace platform

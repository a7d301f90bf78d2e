#include "game/flow/UI_Manager.h"

#include "game/flow/ReadingTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>

UI_Manager* UI_Manager::instance = nullptr;

void UI_Manager::awake() { instance = this; }

void UI_Manager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Manager::OpenAchievemntWindow(const std::string& text, float time) { startRoutine(OpenAchivments(text, time)); }

engine::Routine UI_Manager::OpenAchivments(std::string text, float time) {
    if (!AchivWindow || !textAchivments) co_return;
    // Weak: the window may go with the scene while the routine waits.
    engine::Weak<engine::CanvasGroup> window(AchivWindow);
    const int mine = ++notices_;
    textAchivments->text = text;
    auto place = [&](float alpha, float above) {
        engine::Transform& t = window->transform();
        t.setPosition(t.position() + glm::vec3(0, above - slidUp_, 0));
        slidUp_ = above;
        window->setAlpha(alpha);
    };
    // In: from 103 units above its place and transparent, by game time; the first step shows
    // in the frame it starts.
    float in = window->alpha() * kFadeInSeconds;
    for (;;) {
        in += engine::Time::deltaTime();
        if (in > kFadeInSeconds - 1e-4f) in = kFadeInSeconds; // no step left for a rounding error
        const float alpha = std::max(in / kFadeInSeconds, 1.0f / 34.0f);
        place(alpha, kSlide * (1.0f - alpha));
        if (alpha >= 1.0f) break;
        co_await engine::EndOfFrame{};
        if (!window || notices_ != mine) co_return;
    }
    co_await engine::WaitSeconds(std::max(time, readingSeconds(text)));
    for (float out = 0.0f;;) {
        if (!window || notices_ != mine) co_return;
        out += engine::Time::deltaTime();
        if (out > kFadeOutSeconds - 1e-4f) out = kFadeOutSeconds;
        const float alpha = std::max(0.0f, 1.0f - out / kFadeOutSeconds);
        place(alpha, 0.0f);
        if (alpha <= 0.0f) co_return;
        co_await engine::EndOfFrame{};
    }
}

#include "game/flow/UI_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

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
    textAchivments->text = text;
    engine::Transform& t = AchivWindow->transform();
    t.setPosition(t.position() + glm::vec3(0, 103, 0));
    while (window && window->alpha() != 1.0f) {
        t.setPosition(t.position() - glm::vec3(0, 3, 0));
        window->setAlpha(window->alpha() + 0.03f);
        co_await engine::EndOfFrame{};
    }
    co_await engine::WaitSeconds(time);
    while (window && window->alpha() != 0.0f) {
        window->setAlpha(window->alpha() - 0.02f);
        co_await engine::EndOfFrame{};
    }
}

#pragma once
// A short line of text shown over the screen for a moment, then faded out: "Screenshot saved",
// that no browser could be opened, or that progress cannot be saved (engine::StoreFaults). Its time is real time, so it also goes by while the
// game's time stands still. The newest notice of the scene is `instance`.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

class Notice : public engine::Component {
public:
    static Notice* instance;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr; // its opacity; starts at 0

    // Shows the line for `seconds` (then fades out); a new line replaces the one showing.
    void Show(const std::string& line, float seconds = 2.0f);
    // Through the newest notice, when the scene has one.
    static void show(const std::string& line, float seconds = 2.0f);
    // That no browser could open the link, with the link for the player to type elsewhere.
    static void showNoBrowser(const std::string& link);
    bool showing() const { return left_ > 0.0f; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    float left_ = 0.0f; // seconds until it is gone
};

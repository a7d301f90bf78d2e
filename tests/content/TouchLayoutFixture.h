#pragma once
// The touch layout editor in the real game: opened from the menu's settings with a tap, worked
// with injected fingers, and the game scene it lays the HUD out for. Shared by the editor's
// tests and its window test.
#include "engine/input/Input.h"
#include "game/layout/HudLayout.h"
#include "game/layout/LayoutEditor.h"
#include "tests/content/UiShapesFixture.h"

namespace touch_layout {

class TouchLayoutFixture : public ui_shapes::UiShapesFixture {
protected:
    LayoutEditor* editor() { return e().findObjectOfType<LayoutEditor>(); }
    HudLayout* hudLayout() { return e().findObjectOfType<HudLayout>(); }

    // From the menu's settings, as a player opens it.
    void openEditor() {
        menu(false);
        tap(centreOf("TouchLayoutButton"));
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(editor()->isOpen()) << "the settings' button opens the editor";
    }
    void showMode(HudMode mode) {
        tap(centreOf(mode == HudMode::OnFoot ? "OnFootTab" : "AtTheWheelTab"));
        ASSERT_EQ(editor()->mode(), mode);
    }

    // The screen rectangle of the active object of that name (the editor's piece while it shows).
    engine::UiRect rectOf(const std::string& name) {
        engine::GameObject* o = e().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::UiRect{};
    }
    glm::vec2 centreOf(const std::string& name) { return rectOf(name).center(); }
    // Screen pixels per canvas unit.
    float scale() const {
        return std::min(engine::Application::screenWidth() / 1920.0f, engine::Application::screenHeight() / 1080.0f);
    }

    void tap(glm::vec2 at, int finger = 0) {
        game->input.touchDown(finger, at);
        e().step();
        game->input.touchUp(finger, at);
        e().step();
    }
    // Fingers put down at `from`, moved in `steps` frames to `to`, and lifted (each in its own
    // frame, all together).
    void gesture(const std::vector<glm::vec2>& from, const std::vector<glm::vec2>& to, int steps = 4) {
        for (std::size_t f = 0; f < from.size(); ++f) {
            game->input.touchDown(static_cast<int>(f), from[f]);
            e().step();
        }
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            for (std::size_t f = 0; f < from.size(); ++f)
                game->input.touchMove(static_cast<int>(f), glm::mix(from[f], to[f], t));
            e().step();
        }
        for (std::size_t f = 0; f < from.size(); ++f) game->input.touchUp(static_cast<int>(f), to[f]);
        e().step();
    }
    void drag(glm::vec2 from, glm::vec2 to) { gesture({from}, {to}); }
    // Two fingers either side of `centre` along x, `from` apart, spread or closed to `to` apart.
    void pinch(glm::vec2 centre, float from, float to) {
        const glm::vec2 a(from * 0.5f, 0.0f), b(to * 0.5f, 0.0f);
        gesture({centre - a, centre + a}, {centre - b, centre + b});
    }
};

} // namespace touch_layout

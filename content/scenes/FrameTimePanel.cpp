#include "content/scenes/FrameTimePanel.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/FrameTimeOverlay.h"

namespace content {

FrameTimeOverlay* buildFrameTimePanel(engine::Engine& e) {
    engine::Canvas* canvas = engine::Canvas::create(e, "FrameTimeCanvas");
    canvas->sortingOrder = 100;
    engine::GameObject* root = &canvas->gameObject();
    root->dontDestroyOnLoad();
    // At the top centre, clear of the notices that the scenes show low on the screen and of
    // the found-car notification below it; pointers pass through it.
    engine::Image* panel = ui::panel(root, "FrameTimePanel", ui::at({0.5f, 1}, {0, -16}, {620, 92}));
    panel->raycastTarget = false;
    engine::Text* text = ui::label(&panel->gameObject(), "Figures", ui::fill(10.0f), "", 28.0f, engine::TextAnchor::MiddleCenter);
    text->raycastTarget = false;
    panel->gameObject().setActive(false);
    auto* overlay = root->addComponent<FrameTimeOverlay>();
    overlay->panel = &panel->gameObject();
    overlay->text = text;
    return overlay;
}

} // namespace content

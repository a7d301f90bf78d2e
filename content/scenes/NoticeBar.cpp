/*
 * Builds a hidden notice bar on its own canvas and gives the Notice component its text and the
 * group that fades it.
 */
#include "content/scenes/NoticeBar.h"

#include "content/scenes/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Notice.h"

namespace content {

Notice* buildNoticeBar(engine::Engine& e, const ui::Place& place) {
    engine::Canvas* canvas = engine::Canvas::create(e, "NoticeCanvas");
    // Above the pause panel's canvas, which sorts at 10, so a notice still shows over the dimmed
    // screen.
    canvas->sortingOrder = 20;
    engine::GameObject* root = &canvas->gameObject();
    engine::Image* bar = ui::panel(&canvas->safeArea()->gameObject(), "Notice", place, {0.06f, 0.05f, 0.05f, 0.9f});
    bar->raycastTarget = false;
    auto* notice = root->addComponent<Notice>();
    notice->group = bar->gameObject().addComponent<engine::CanvasGroup>();
    notice->group->blocksRaycasts = false;
    notice->group->interactable = false;
    // Starts invisible by alpha alone; the objects stay active.
    notice->group->setAlpha(0.0f);
    notice->text = ui::label(&bar->gameObject(), "Text", ui::fill(12.0f), "", 36.0f, engine::TextAnchor::MiddleCenter);
    notice->text->raycastTarget = false;
    return notice;
}

} // namespace content

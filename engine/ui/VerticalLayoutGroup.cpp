/*
 * Stacks child rectangles from the top down and keeps the list of enabled groups. A layout gathers
 * the rows, fits the group's height to them if asked, then places each row below the last. The fit
 * comes first because the rows are placed from the group's final top edge.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
namespace {
LiveList<VerticalLayoutGroup> g_live;
} // namespace

const std::vector<VerticalLayoutGroup*>& VerticalLayoutGroup::all() { return g_live.items(); }
void VerticalLayoutGroup::onEnable() { g_live.add(this); }
void VerticalLayoutGroup::onDisable() { g_live.remove(this); }

void VerticalLayoutGroup::layout() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*>& rows = rows_;
    rows.clear();
    for (Transform* ch : transform().children())
        if (ch->gameObject().activeSelf() && !ch->gameObject().isDestroyed())
            if (auto* rt = ch->gameObject().getComponent<RectTransform>()) rows.push_back(rt);

    if (fitHeightToContent) {
        float total = padding.top + padding.bottom;
        // Spacing goes before each row but the first: rows of 20 and 30 with spacing 5 and padding
        // 10 above and below make 75.
        for (std::size_t i = 0; i < rows.size(); ++i) total += rows[i]->rect().height() + (i ? spacing : 0.0f);
        self->setSize({self->rect().width(), total});
    }
    UiRect area = self->rect();
    float innerWidth = area.width() - padding.left - padding.right;
    float top = area.max.y - padding.top;
    for (RectTransform* row : rows) {
        UiRect r = row->rect();
        // Height is read before the anchors change and handed back through setSize, so the row
        // keeps it.
        float h = r.height();
        // Anchored to the top so the height no longer depends on the group's.
        glm::vec2 lo = row->anchorMin(), hi = row->anchorMax();
        lo.y = hi.y = 1.0f;
        if (childControlWidth) {
            lo.x = 0.0f;
            hi.x = 1.0f;
        }
        float w = childControlWidth ? innerWidth : r.width();
        row->setAnchors(lo, hi);
        row->setSize({w, h});
        glm::vec2 pivot = row->pivot();
        glm::vec3 local = row->transform().localPosition();
        local.x = area.min.x + padding.left + pivot.x * w;
        // The position is that of the pivot: with top 40, height 20 and pivot 0.5, y is 30.
        local.y = top - (1.0f - pivot.y) * h;
        // A row already in place is not written again.
        if (local != row->transform().localPosition()) row->transform().setLocalPosition(local);
        top -= h + spacing;
    }
}

} // namespace engine

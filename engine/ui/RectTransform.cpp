/*
 * Derives UI rectangles from anchors, pivot and size delta, and keeps the anchored position in
 * step with the Transform's local position. Code may move or reparent the Transform directly, so
 * sync() compares it with what was last recorded and corrects the side that is out of date.
 * Changes to anchors, pivot or size go through relayout(), which preserves the anchored positions
 * of the element and everything below it. Rectangles are not stored but worked out up the parent
 * chain on request.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Counts anchor, pivot and size changes over all elements; setting a position alone does not
// count.
std::uint64_t g_settingsChanges = 0;

void collectDescendants(const Transform& t, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    for (Transform* ch : t.children()) {
        // Reading the position also syncs the element, while its parent still has the old
        // rectangle.
        if (auto* rt = ch->gameObject().getComponent<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
        collectDescendants(*ch, out);
    }
}

} // namespace

RectTransform* RectTransform::create(Engine& engine, std::string name, GameObject* parent) {
    GameObject* o = engine.createObject(std::move(name), parent);
    auto* rt = o->addComponent<RectTransform>();
    // Without this, the first sync() would take the new object's local position as an offset from
    // its anchors.
    rt->setAnchoredPosition(glm::vec2(0.0f));
    return rt;
}

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    glm::vec2 parentSize = parentRect().size();
    // With anchors 0 to 1 across a parent 1000 wide, a delta of -200 gives a width of 800; a pivot
    // of 0.5 then puts the edges at -400 and 400, as the pivot is the local origin.
    glm::vec2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    return {-pivot_ * size, (glm::vec2(1.0f) - pivot_) * size};
}

glm::vec2 RectTransform::anchorReference() const {
    UiRect p = parentRect();
    glm::vec2 lo = p.min + anchorMin_ * p.size();
    glm::vec2 hi = p.min + anchorMax_ * p.size();
    // The point at the pivot's fraction of the anchor span: for a span from -500 to 500 and a
    // pivot of 0.25, it is -250.
    return lo + pivot_ * (hi - lo);
}

void RectTransform::sync() const {
    Transform& t = transform();
    glm::vec3 local = t.localPosition();
    if (synced_ && t.parent() != syncedParent_ && local == syncedLocal_) {
        // New parent, local pose kept: keep the anchored position against the new parent.
        local = glm::vec3(anchorReference() + anchoredPosition_, local.z);
        t.setLocalPosition(local);
    } else if (!synced_ || t.parent() != syncedParent_ || local != syncedLocal_) {
        // Moved through the Transform (or reparented keeping the world position).
        anchoredPosition_ = glm::vec2(local) - anchorReference();
    }
    syncedLocal_ = local;
    syncedParent_ = t.parent();
    synced_ = true;
}

void RectTransform::syncLayout() const {
    // Applies pending moves and reparentings up to the first ancestor without a RectTransform, as
    // each can alter the world matrix.
    for (const RectTransform* rt = this; rt; rt = rt->parentRectTransform()) rt->sync();
}

glm::vec2 RectTransform::anchoredPosition() const {
    sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    // Records the current parent first; otherwise a later sync() would see a reparenting still to
    // be handled.
    sync();
    anchoredPosition_ = p;
    glm::vec3 local(anchorReference() + p, transform().localPosition().z);
    if (local != transform().localPosition()) transform().setLocalPosition(local);
    // Without this the next sync() would take this write for a move from outside.
    syncedLocal_ = local;
}

std::uint64_t RectTransform::settingsChanges() { return g_settingsChanges; }

template <class Change>
void RectTransform::relayout(Change change) {
    ++g_settingsChanges;
    glm::vec2 own = anchoredPosition();
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    // sync() watches only the local position and the parent, so it would miss a reference point
    // shifted by a new rectangle. Positions are therefore collected before the change and written
    // back after it.
    collectDescendants(transform(), kept);
    change();
    setAnchoredPosition(own);
    // Rectangles depend only on anchors and sizes up the chain, so the order does not matter.
    for (auto& [rt, ap] : kept) rt->setAnchoredPosition(ap);
}

void RectTransform::setAnchorMin(glm::vec2 v) {
    // Setting an equal value skips the walk over the subtree and leaves the change count alone.
    if (v != anchorMin_) relayout([&] { anchorMin_ = v; });
}

void RectTransform::setAnchorMax(glm::vec2 v) {
    if (v != anchorMax_) relayout([&] { anchorMax_ = v; });
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    // Both anchors change in one relayout, so the subtree is walked once.
    if (min != anchorMin_ || max != anchorMax_) relayout([&] {
            anchorMin_ = min;
            anchorMax_ = max;
        });
}

void RectTransform::setPivot(glm::vec2 v) {
    if (v != pivot_) relayout([&] { pivot_ = v; });
}

void RectTransform::setSizeDelta(glm::vec2 v) {
    if (v != sizeDelta_) relayout([&] { sizeDelta_ = v; });
}

void RectTransform::setSize(glm::vec2 size) {
    // The inverse of rect(): with anchors spanning half of a parent 1000 wide, a width of 700
    // stores a delta of 200. A stretched element still resizes with its parent later.
    setSizeDelta(size - (anchorMax_ - anchorMin_) * parentRect().size());
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    syncLayout();
    UiRect r = rect();
    glm::mat4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Bottom-left, top-left, top-right, bottom-right.
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::screenRect() const {
    // World x and y serve directly as screen pixels, the canvas root's scale being part of the
    // matrix. For a rotated element this is the upright box around it.
    auto c = worldCorners();
    UiRect out{glm::vec2(c[0]), glm::vec2(c[0])};
    for (const glm::vec3& p : c) {
        out.min = glm::min(out.min, glm::vec2(p));
        out.max = glm::max(out.max, glm::vec2(p));
    }
    return out;
}

} // namespace engine

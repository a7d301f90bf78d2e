#include "engine/ui/UiLayout.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
void mix(std::uint64_t& h, float v) { mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
void mix(std::uint64_t& h, const void* p) { mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }

// What a layout depends on outside the trees: the screen, every rectangle's settings and the
// settings of the layout groups and scroll views.
std::uint64_t globalSignature() {
    std::uint64_t h = 0;
    mix(h, static_cast<std::uint64_t>(Application::screenWidth()));
    mix(h, static_cast<std::uint64_t>(Application::screenHeight()));
    mix(h, RectTransform::settingsChanges());
    for (const VerticalLayoutGroup* g : VerticalLayoutGroup::all()) {
        mix(h, g);
        for (float v : {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom, g->spacing}) mix(h, v);
        mix(h, static_cast<std::uint64_t>(g->childControlWidth) * 2u + g->fitHeightToContent);
    }
    for (const ScrollRect* s : ScrollRect::all()) {
        mix(h, s);
        mix(h, s->content.get());
        mix(h, s->viewport.get());
        mix(h, static_cast<std::uint64_t>(s->horizontal) * 2u + s->vertical);
    }
    return h;
}

// The tree's shape, active objects, local poses and components with their enabled flags: a
// tree whose signature is unchanged lays out as it did.
void signTree(const GameObject& o, std::uint64_t& h) {
    mix(h, &o);
    if (!o.activeSelf() || o.isDestroyed()) return;
    mix(h, o.transform().localVersion());
    for (const auto& c : o.components()) {
        mix(h, c.get());
        mix(h, static_cast<std::uint64_t>(c->enabled()) * 2u + c->isDestroyed());
    }
    for (const Transform* ch : o.transform().children()) signTree(ch->gameObject(), h);
}

std::uint64_t signature(const Canvas& c, std::uint64_t global) {
    std::uint64_t h = global;
    signTree(c.gameObject(), h);
    return h | 1u; // never 0, the mark of a canvas never laid out
}

void layOut(GameObject& root) {
    // Reused from layout to layout, so a settled UI lays out without allocating.
    static std::vector<VerticalLayoutGroup*> groups;
    static std::vector<ScrollRect*> scrolls;
    groups.clear();
    scrolls.clear();
    auto visit = [&](const UiNode& n) {
        if (n.rect) n.rect->syncLayout();
        forEachComponent<VerticalLayoutGroup>(*n.object, [&](VerticalLayoutGroup& g) {
            if (g.enabled()) groups.push_back(&g);
        });
        forEachComponent<ScrollRect>(*n.object, [&](ScrollRect& s) {
            if (s.enabled()) scrolls.push_back(&s);
        });
    };
    detail::walkUiTree(root, UiNode{}, visit);
    // Inner groups first: a list sized to its rows may itself be a row of an outer list.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->layout();
    for (ScrollRect* s : scrolls) s->clampContent();
}

} // namespace

void updateUiLayout(Engine& engine) {
    for (Canvas* c : canvasesInOrder(engine)) {
        c->refresh();
        const std::uint64_t before = signature(*c, globalSignature());
        if (before == c->laidOutAs_) continue;
        layOut(c->gameObject());
        // The layout's own moves are part of the settled state.
        c->laidOutAs_ = signature(*c, globalSignature());
    }
}

} // namespace engine

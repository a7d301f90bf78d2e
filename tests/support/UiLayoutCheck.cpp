/*
 * Turns the live UI tree into a flat list of elements and reports layout faults as text lines.
 * checkUiLayout updates the layout, then walks the tree once, recording what is pressable or drawn
 * and measuring labels on the way. A covering backdrop met during the walk throws away what was
 * gathered so far. Two passes over the surviving list follow, one for each element alone and one
 * for pairs, and the label faults are added last.
 */
#include "tests/support/UiLayoutCheck.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace testing_support {
namespace {

using engine::UiRect;

// Snapshot of one UI node, taken during the walk. The object pointers are borrowed from the tree,
// so the list is good only while the tree stays unchanged.
struct Element {
    engine::GameObject* object = nullptr;
    std::string path;
    UiRect rect;           // screen pixels, clipped to its masks
    UiRect safe;           // its canvas's safe area, screen pixels
    float canvasScale = 1; // screen pixels per canvas unit
    // The same canvas's scale at the reference resolution, which lets touch sizes be judged for
    // that phone whatever the current screen size is.
    float referenceScale = 1;
    bool pressable = false;
    bool drawn = false;
    // Set when the unclipped rectangle contains the whole screen; both passes then skip the
    // element.
    bool backdrop = false;
    // The control it is part of: the nearest object at or above it with a pointer handler.
    const engine::GameObject* control = nullptr;
};

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool isHandler(const engine::Component* c) {
    return dynamic_cast<const engine::IPointerDownHandler*>(c) || dynamic_cast<const engine::IDragHandler*>(c) ||
           dynamic_cast<const engine::IPointerClickHandler*>(c) || dynamic_cast<const engine::IPointerUpHandler*>(c);
}

// One enabled handler is enough. A handler that is also a Selectable counts only while it is
// interactable.
bool isPressable(const engine::GameObject& o) {
    for (engine::Component* c : o.getComponents<engine::Component>()) {
        if (!c->enabled() || !isHandler(c)) continue;
        auto* s = dynamic_cast<engine::Selectable*>(c);
        if (!s || s->isInteractable()) return true;
    }
    return false;
}

// Unlike isPressable, this also accepts disabled handlers, so the parts of a switched-off control
// still belong together.
const engine::GameObject* controlOf(const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
        for (engine::Component* c : p->getComponents<engine::Component>())
            if (isHandler(c)) return p;
    return nullptr;
}

bool isDrawn(const engine::GameObject& o, float alpha) {
    for (engine::Graphic* g : o.getComponents<engine::Graphic>()) {
        // Opacity is the graphic's own alpha times the inherited one: 0.1 * 0.05 = 0.005 counts as
        // not drawn.
        if (!g->isActiveAndEnabled() || g->color.a * alpha <= 0.01f) continue;
        auto* t = dynamic_cast<engine::Text*>(g);
        if (!t || !t->text.empty()) return true;
    }
    return false;
}

// A backdrop that shows (at least a third opaque) and catches pointers.
bool isCover(const engine::GameObject& o, float alpha) {
    for (engine::Graphic* g : o.getComponents<engine::Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget && g->color.a * alpha >= 0.33f) return true;
    return false;
}

// Looks at the topmost ancestor alone and gives null if it has no Canvas; the caller then falls
// back to the full screen and a scale of 1.
engine::Canvas* canvasOf(engine::GameObject& o) {
    engine::GameObject* root = &o;
    while (root->parent()) root = root->parent();
    return root->getComponent<engine::Canvas>();
}

bool related(const Element& a, const Element& b) {
    return a.object->transform().isChildOf(&b.object->transform()) ||
           b.object->transform().isChildOf(&a.object->transform());
}

float overlapArea(const UiRect& a, const UiRect& b) {
    UiRect i = a.intersect(b);
    return i.empty() ? 0.0f : i.width() * i.height();
}

bool inside(const UiRect& r, const UiRect& area, float tol) {
    return r.min.x >= area.min.x - tol && r.min.y >= area.min.y - tol && r.max.x <= area.max.x + tol &&
           r.max.y <= area.max.y + tol;
}

std::string describe(const UiRect& r) {
    return fmt::format("({:.0f},{:.0f})-({:.0f},{:.0f})", r.min.x, r.min.y, r.max.x, r.max.y);
}

// The text of a label drawn into its rectangle: every line as wide as the rectangle at most, and
// all lines as tall.
void checkText(const Element& e, const engine::Text& t, std::vector<std::string>& out) {
    // The RectTransform below is used without a null test, because the walk skips nodes without a
    // rectangle before it gets here.
    if (t.text.empty() || t.fontSize <= 0.0f) return;
    auto* rt = e.object->getComponent<engine::RectTransform>();
    UiRect r = rt->screenRect();
    float px = t.fontSize * std::fabs(rt->transform().lossyScale().x);
    engine::Font& font = engine::Font::ui();
    // Without wrapping, the width passed is 0. With wrapping, the widest line is still measured,
    // since a line may come back wider than the limit.
    std::vector<std::string> lines = engine::Text::layoutLines(font, t.text, px, t.wrap ? r.width() : 0.0f);
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, font.measure(line, px).x);
    // With a line height of 40, spacing 1.2 and two lines, this gives 96 px; a rectangle 90 px
    // high is reported, as 96 exceeds 90 + 1.
    float tall = font.lineHeight(px) * t.lineSpacing * static_cast<float>(lines.size());
    if (widest > r.width() + 1.0f || tall > r.height() + 1.0f)
        out.push_back(fmt::format("{}: \"{}\" needs {:.0f}x{:.0f} px, has {:.0f}x{:.0f}", e.path, t.text, widest, tall,
                                  r.width(), r.height()));
}

} // namespace

bool UiLayoutResult::hasPressable(const std::string& name) const {
    // Matches a full path or its trailing part after a slash: "BackToMenu" finds
    // "HUD/SafeArea/BackToMenu", but "Menu" does not. The strict size test keeps the index of the
    // slash from wrapping below zero.
    return std::any_of(pressable.begin(), pressable.end(), [&](const std::string& p) {
        return p == name || (p.size() > name.size() && p.compare(p.size() - name.size(), name.size(), name) == 0 &&
                             p[p.size() - name.size() - 1] == '/');
    });
}

UiLayoutResult checkUiLayout(engine::Engine& engine, const UiLayoutRules& rules) {
    engine::updateUiLayout(engine);
    const UiRect screen{{0, 0},
                        {static_cast<float>(engine::Application::screenWidth()),
                         static_cast<float>(engine::Application::screenHeight())}};
    const float tol = rules.tolerancePixels;
    // Diagonal pixels per inch, divided by 25.4 mm. The defaults give about 2632 / 6.5 / 25.4 =
    // 15.9 pixels per mm, so 9 mm is roughly 143 pixels.
    const float pixelsPerMm =
        std::hypot(rules.referencePixels.x, rules.referencePixels.y) / rules.referenceDiagonalInches / 25.4f;

    std::vector<Element> all;
    UiLayoutResult result;
    // Kept apart from the result until the end, so that a cover found later can still discard
    // them.
    std::vector<std::string> textProblems;
    engine::walkUi(engine, [&](const engine::UiNode& n) {
        if (!n.rect) return;
        Element e;
        e.object = n.object;
        e.pressable = n.blocksRaycasts && isPressable(*n.object);
        e.drawn = isDrawn(*n.object, n.alpha);
        if (!e.pressable && !e.drawn) return;
        e.path = pathOf(*n.object);
        e.control = controlOf(*n.object);
        UiRect full = n.rect->screenRect();
        e.backdrop = inside(screen, full, tol);
        e.rect = n.clipped ? full.intersect(n.clip) : full;
        if (e.rect.empty()) return; // scrolled out of its list
        engine::Canvas* canvas = canvasOf(*n.object);
        e.safe = canvas ? canvas->safeArea()->screenRect() : screen;
        e.canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
        e.referenceScale = canvas ? canvas->scaleFactorFor(rules.referencePixels) : 1.0f;
        // A modal screen's cover (a dimmed backdrop that takes every touch) hides what lies under
        // it: nothing there can be pressed, and nothing on top clashes with it.
        if (e.backdrop && isCover(*n.object, n.alpha) && n.blocksRaycasts) {
            // This relies on the walk going from back to front. The cover itself is added after
            // the clearing, so it stays in the lists.
            all.clear();
            result.pressable.clear();
            textProblems.clear();
        }
        if (e.pressable) result.pressable.push_back(e.path);
        if (e.drawn)
            for (engine::Text* t : n.object->getComponents<engine::Text>())
                if (t->isActiveAndEnabled()) checkText(e, *t, textProblems);
        all.push_back(std::move(e));
    });

    std::set<std::string> seen;
    auto report = [&](std::string line) {
        // Elements with equal paths and figures produce the same line, which is kept once.
        if (seen.insert(line).second) result.problems.push_back(std::move(line));
    };
    for (const Element& e : all) {
        if (e.backdrop) continue;
        if (!inside(e.rect, e.safe, tol))
            report(fmt::format("{} {} reaches past the safe area {}", e.path, describe(e.rect), describe(e.safe)));
        if (e.pressable) {
            // Uses the unclipped rectangle, so a button half scrolled out of view is not called
            // too small.
            UiRect r = e.object->getComponent<engine::RectTransform>()->screenRect();
            float units = std::min(r.width(), r.height()) / e.canvasScale;
            // Screen pixels become canvas units, then reference pixels, then mm: 100 px at canvas
            // scale 0.5 is 200 units, and at reference scale 0.8 that is 160 px, about 10 mm.
            float mm = units * e.referenceScale / pixelsPerMm;
            if (mm < rules.minTouchMm - 0.01f)
                report(fmt::format("{} is {:.1f} mm across on the reference phone, under {:.0f} mm", e.path, mm,
                                   rules.minTouchMm));
        }
    }
    // Pressable against pressable or drawn, and drawn against drawn: the parts of one control
    // (a slider's track, fill and knob) may overlap each other, and anything may lie on its own
    // ancestors.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Element& a = all[i];
        if (a.backdrop) continue;
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Element& b = all[j];
            if (b.backdrop || related(a, b)) continue;
            // The null test matters: two labels outside any control both have a null control and
            // must still be compared.
            if (!a.pressable && !b.pressable && a.control && a.control == b.control) continue;
            // The tolerance acts as an area here: a shared strip of 10 by 0.04 px is 0.4 and
            // passes at 0.5, while 10 by 0.1 is reported.
            if (overlapArea(a.rect, b.rect) <= tol) continue;
            // Names the pressable element first when just one of the two is; otherwise walk order
            // stands. Both are references into the list, so comparing addresses tells which one
            // was picked.
            const Element& first = a.pressable || !b.pressable ? a : b;
            const Element& second = &first == &a ? b : a;
            report(fmt::format("{} {} overlaps {} {}", first.path, describe(first.rect), second.path,
                               describe(second.rect)));
        }
    }
    for (std::string& t : textProblems) report(std::move(t));
    return result;
}

} // namespace testing_support

/*
 * Turns the laid-out UI into one flat list of quads, back to front. Each frame draw brings the
 * layout up to date, walks the elements, gathers each one's quads in screen pixels, cuts them to
 * the mask and only then scales them to the target. The two member lists are scratch space,
 * cleared before each use.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiQuad.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The four shifted copies of an outline, behind the graphic's own quads.
void addOutline(DrawList2D& out, const DrawList2D& quads, const Outline& o, float pixelScale, float groupAlpha) {
    glm::vec2 d = o.effectDistance * pixelScale;
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (glm::vec2 off : offsets)
        for (Quad2D q : quads.quads()) {
            // A quad's own alpha already carries the group alpha through the tint given to
            // populate; without it the group alpha is applied here, so an effect alpha of 0.5 in a
            // group at 0.5 gives 0.25.
            float a = o.effectColor.a * (o.useGraphicAlpha ? q.color.a : groupAlpha);
            q.color = glm::vec4(glm::vec3(o.effectColor), a);
            q.min += off;
            q.max += off;
            out.add(q);
        }
}

Quad2D scaled(Quad2D q, glm::vec2 toTarget) {
    q.min *= toTarget;
    q.max *= toTarget;
    q.shapeMin *= toTarget;
    q.shapeMax *= toTarget;
    // A radius is a single number, so uneven scaling takes the smaller factor: 20 at (2, 1.5)
    // becomes 30.
    q.cornerRadius *= std::min(toTarget.x, toTarget.y);
    q.ringThickness *= std::min(toTarget.x, toTarget.y);
    return q;
}

} // namespace

void UiSystem::draw(DrawList2D& out, int width, int height) {
    updateUiLayout(engine_);
    int sw = Application::screenWidth(), sh = Application::screenHeight();
    // A screen size of zero falls back to a factor of 1 instead of dividing by it.
    glm::vec2 toTarget(sw > 0 ? static_cast<float>(width) / static_cast<float>(sw) : 1.0f,
                       sh > 0 ? static_cast<float>(height) / static_cast<float>(sh) : 1.0f);
    DrawList2D& element = element_;
    DrawList2D& graphic = graphic_;
    walkUi(engine_, [&](const UiNode& n) {
        if (!n.rect || n.alpha <= 0.0f) return;
        bool any = false;
        forEachComponent<Graphic>(*n.object, [&](Graphic&) { any = true; });
        if (!any) return;
        auto* outline = n.object->getComponent<Outline>();
        if (outline && !outline->isActiveAndEnabled()) outline = nullptr;
        UiRect screen = n.rect->screenRect();
        // A mirrored element has a negative scale, but sizes need a positive one.
        float pixelScale = std::fabs(n.rect->transform().lossyScale().x);
        element.clear();
        forEachComponent<Graphic>(*n.object, [&](Graphic& g) {
            if (!g.isActiveAndEnabled()) return;
            graphic.clear();
            g.populate(graphic, screen, pixelScale, g.stateTint() * glm::vec4(1, 1, 1, n.alpha));
            // Added before the graphic's own quads so that the copies lie behind them.
            if (outline) addOutline(element, graphic, *outline, pixelScale, n.alpha);
            for (const Quad2D& q : graphic.quads()) element.add(q);
        });
        for (Quad2D q : element.quads()) {
            if (q.color.a <= 0.0f) continue;
            if (n.clipped) {
                if (UiRect{q.min, q.max}.intersect(n.clip).empty()) continue;
                // A rounded shape keeps its corners where they are, not at the cut.
                if (q.cornerRadius > 0.0f && q.shapeMin == q.shapeMax) {
                    q.shapeMin = q.min;
                    q.shapeMax = q.max;
                }
                q = subQuad(q, n.clip);
            }
            out.add(scaled(q, toTarget));
        }
    });
    // The pad's focus frame goes over everything.
    if (PadNavigation* nav = PadNavigation::current()) {
        element.clear();
        nav->drawFocus(element);
        for (const Quad2D& q : element.quads()) out.add(scaled(q, toTarget));
    }
}

} // namespace engine

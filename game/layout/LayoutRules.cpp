/*
 * Computes where a plan's controls stand under a layout and tests rectangles against the placing
 * rules. The same judgePlace serves a single control being moved and, through judgeLayout, a whole
 * layout, so both are held to one standard.
 */
#include "game/layout/LayoutRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Canvas units two rectangles may share, or a control may reach past the safe area: rounding
// of the shares a place is stored in.
constexpr float kTolerance = 0.01f;

bool overlaps(const engine::UiRect& a, const engine::UiRect& b) {
    engine::UiRect i = a.intersect(b);
    // Both sides of the shared part must exceed the tolerance, so controls that only touch along
    // an edge are accepted.
    return i.width() > kTolerance && i.height() > kTolerance;
}

} // namespace

const LayoutControl* HudPlan::control(std::string_view name) const {
    for (const LayoutControl& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

float minTouchUnits() {
    // A diagonal of about 2632 pixels over 6.5 inches is 405 to the inch, or 15.94 to the
    // millimetre.
    const float pixelsPerMm = std::hypot(2400.0f, 1080.0f) / 6.5f / 25.4f;
    return 9.0f * pixelsPerMm;
}

std::vector<engine::UiRect> controlRects(const HudPlan& plan, const TouchLayout& layout, glm::vec2 safeSize) {
    std::vector<engine::UiRect> out;
    out.reserve(plan.controls.size());
    for (const LayoutControl& c : plan.controls) {
        const ControlPlace* moved = layout.find(c.name);
        out.push_back(moved ? moved->rectIn(safeSize, c.home.size) : c.home.rectIn(safeSize));
    }
    return out;
}

PlaceVerdict judgePlace(const HudPlan& plan, std::size_t index, const engine::UiRect& rect,
                        const std::vector<engine::UiRect>& rects, glm::vec2 safeSize) {
    // The shorter side counts. Size is tested first, then the bounds, the controls and the zones,
    // and the first fault is the one reported.
    if (std::min(rect.width(), rect.height()) < minTouchUnits() - kTolerance) return {PlaceFault::TooSmall, ""};
    if (rect.min.x < -kTolerance || rect.min.y < -kTolerance || rect.max.x > safeSize.x + kTolerance ||
        rect.max.y > safeSize.y + kTolerance)
        return {PlaceFault::OutsideSafeArea, ""};
    for (std::size_t i = 0; i < plan.controls.size() && i < rects.size(); ++i)
        if (i != index && overlaps(rect, rects[i])) return {PlaceFault::Overlaps, plan.controls[i].name};
    for (const LayoutControl& z : plan.zones)
        if (overlaps(rect, z.home.rectIn(safeSize))) return {PlaceFault::Overlaps, z.name};
    return {};
}

PlaceVerdict judgeLayout(const HudPlan& plan, const TouchLayout& layout, glm::vec2 safeSize) {
    // Every control is judged against the others at their places in this same layout, not at home.
    std::vector<engine::UiRect> rects = controlRects(plan, layout, safeSize);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        PlaceVerdict v = judgePlace(plan, i, rects[i], rects, safeSize);
        if (!v.accepted()) return v;
    }
    return {};
}

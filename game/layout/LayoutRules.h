#pragma once
// What a touch layout must keep to, the rules the HUD's own layout keeps (content/scenes/UiKit.h):
// every control inside the safe area, at least 9 mm across on a 6.5-inch phone, and clear of
// every other control and of the fixed parts of the HUD (the meters, the odometer, the banner
// and the notices' place, the gauges). Rectangles are the safe area's canvas units.
#include "game/layout/TouchLayout.h"

#include <string>
#include <vector>

// A control the player may place, and where the HUD builds it.
struct LayoutControl {
    std::string name;
    HomePlace home;
};

// The controls of one mode and the fixed parts they keep clear of (`zones`, placed as the HUD
// places them; a zone may cover more than its part shows, such as the notice's slide).
struct HudPlan {
    std::vector<LayoutControl> controls;
    std::vector<LayoutControl> zones;
    const LayoutControl* control(std::string_view name) const;
};

// 9 mm on the phone touch sizes are measured on (6.5 inches, 2400x1080): about 143.5 canvas
// units, since there the canvas matches the screen's height and a unit is a pixel.
float minTouchUnits();

enum class PlaceFault { None, TooSmall, OutsideSafeArea, Overlaps };

struct PlaceVerdict {
    PlaceFault fault = PlaceFault::None;
    std::string other; // what it overlaps
    bool accepted() const { return fault == PlaceFault::None; }
};

// Where every control of the plan is under the layout (moved or at home), in the plan's order.
std::vector<engine::UiRect> controlRects(const HudPlan& plan, const TouchLayout& layout, glm::vec2 safeSize);

// Whether control `index` of the plan may be at `rect` with the others where `rects` has them.
PlaceVerdict judgePlace(const HudPlan& plan, std::size_t index, const engine::UiRect& rect,
                        const std::vector<engine::UiRect>& rects, glm::vec2 safeSize);

// Whether a whole layout keeps the rules on a safe area of this size: the first fault found.
PlaceVerdict judgeLayout(const HudPlan& plan, const TouchLayout& layout, glm::vec2 safeSize);

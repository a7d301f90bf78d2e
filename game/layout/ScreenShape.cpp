/*
 * Picks the aspect ratio nearest to a screen's from a fixed table. The reference returned points
 * into that table, so a caller may keep its address.
 */
#include "game/layout/ScreenShape.h"

#include <algorithm>
#include <cmath>

namespace {

// The keys are written into stored layouts; changing one would leave the layouts saved under it
// unfound.
const ScreenShape kShapes[] = {
    {"4x3", "4:3", 4.0f / 3.0f},       {"3x2", "3:2", 1.5f},           {"16x10", "16:10", 1.6f},
    {"16x9", "16:9", 16.0f / 9.0f},    {"18x9", "18:9", 2.0f},         {"19.5x9", "19.5:9", 19.5f / 9.0f},
    {"20x9", "20:9", 20.0f / 9.0f},    {"21x9", "21:9", 21.0f / 9.0f},
};
// An index into kShapes, to be kept in step when rows are added or moved.
constexpr int kWide16by9 = 3;

} // namespace

const ScreenShape& screenShapeOf(int width, int height) {
    if (width <= 0 || height <= 0) return kShapes[kWide16by9];
    // Nearest by the ratio's logarithm: 2340x1080 is 19.5:9, 2400x1080 20:9, 1280x720 16:9.
    const float r = std::log(static_cast<float>(std::max(width, height)) / static_cast<float>(std::min(width, height)));
    const ScreenShape* best = &kShapes[0];
    for (const ScreenShape& s : kShapes)
        if (std::fabs(std::log(s.ratio) - r) < std::fabs(std::log(best->ratio) - r)) best = &s;
    return *best;
}

#pragma once
// What each quality level (Application::qualityLevel, 0 low to 2 high) draws. Low quality draws
// less far, without shadows and without anti-aliasing, so it is visibly cheaper.
#include "engine/render/DrawData.h"

namespace engine {

struct QualitySettings {
    float drawDistance;     // nothing further than this is drawn; fog ends here at the latest
    ShadowMode shadows;
    int shadowMapSize;
    float shadowDistance;   // half the side of the shadowed square around the view
    int samples;            // multisampling per pixel (1: off)

    // Levels outside 0..2 are clamped.
    static QualitySettings forLevel(int level);
};

} // namespace engine

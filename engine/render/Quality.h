#pragma once
// What each quality level (Application::qualityLevel, 0 low to 2 high) draws. Low quality draws
// less far, without shadows and without anti-aliasing, so it is visibly cheaper.
//
// Anti-aliasing: a tile-based phone GPU resolves multisampling on chip, so there the high level
// takes 4 samples a pixel; where every sample costs shading and memory (a software rasteriser)
// it takes the edge filter instead, one full-screen pass after the 3D views. The medium level
// takes the edge filter everywhere.
#include "engine/render/DrawData.h"

namespace engine {

struct QualitySettings {
    float drawDistance;     // nothing further than this is drawn; fog ends here at the latest
    ShadowMode shadows;
    int shadowMapSize;
    float shadowDistance;   // half the side of the shadowed square around the view
    int samples;            // multisampling per pixel (1: off)
    bool edgeFilter;        // smooth edges in a post-process pass over the 3D views

    // Levels outside 0..2 are clamped. cheapMultisampling: the device multisamples at little
    // cost (GraphicsDevice::cheapMultisampling).
    static QualitySettings forLevel(int level, bool cheapMultisampling = true);
};

} // namespace engine

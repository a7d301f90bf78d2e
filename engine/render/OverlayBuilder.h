#pragma once
// Turns 2D overlay quads and 3D text labels into the device's overlay triangles.
#include "engine/render/DrawData.h"
#include "engine/render/DrawList2D.h"

#include <vector>

namespace engine {

class Camera;
class TextLabel3D;

class OverlayBuilder {
public:
    // Two triangles per quad, in list order, and the runs to draw them in: a new run starts
    // where a quad needs another image texture than the run so far. Texture Font::kAtlasTexture
    // samples the font atlas, a Textures id its picture; any other id draws plain colour.
    static void addQuads(const DrawList2D& list, std::vector<OverlayVertex>& out, std::vector<OverlayRun>& runs);
    // The label's text centred on its object, in the plane facing the camera, in world units.
    // pixelsPerUnit is the on-screen size of one world unit at the label, so the glyphs are
    // rasterised near the size they show at.
    static void addLabel(const TextLabel3D& label, const Camera& camera, float pixelsPerUnit,
                         std::vector<OverlayVertex>& out);
    // Whether any quad needs the font atlas.
    static bool usesAtlas(const DrawList2D& list);
};

} // namespace engine

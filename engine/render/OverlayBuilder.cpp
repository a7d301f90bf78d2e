/*
 * Turns each rectangle into six vertices that carry position, texture coordinates, colour and the
 * measures of its rounded shape. addQuads places them in 2D and groups them into runs by image
 * texture, while addLabel lays text out in pixels and maps the glyph corners onto a plane facing
 * the camera. Both go through addQuad and only append to the output.
 */
#include "engine/render/OverlayBuilder.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

OverlayVertex::Sample sampleOf(int texture) {
    if (texture == Font::kAtlasTexture) return OverlayVertex::kAtlas;
    return Textures::find(texture) ? OverlayVertex::kImage : OverlayVertex::kPlain;
}

void addQuad(const Quad2D& q, OverlayVertex::Sample sample, const glm::vec3 corners[4], std::vector<OverlayVertex>& out) {
    // Equal shape corners mean the quad is itself the shape. Otherwise the quad can be a piece of
    // a larger shape, and its local positions are measured from that shape's centre.
    bool whole = q.shapeMin == q.shapeMax;
    glm::vec2 shapeMin = whole ? q.min : q.shapeMin, shapeMax = whole ? q.max : q.shapeMax;
    glm::vec2 half = (shapeMax - shapeMin) * 0.5f;
    glm::vec2 centre = (shapeMin + shapeMax) * 0.5f;
    // Limited to the shorter half side: a 40 by 10 shape with cornerRadius 8 gets 5. Without a
    // radius the ring is dropped too.
    float radius = std::clamp(q.cornerRadius, 0.0f, std::min(std::abs(half.x), std::abs(half.y)));
    float band = radius > 0.0f ? std::max(0.0f, q.ringThickness) : 0.0f;
    // Corner order: bottom-left, bottom-right, top-right, top-left; each relative to the
    // shape's centre.
    const glm::vec2 local[4] = {q.min - centre, glm::vec2(q.max.x, q.min.y) - centre, q.max - centre,
                                glm::vec2(q.min.x, q.max.y) - centre};
    const glm::vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({corners[i], uv[i], q.color, glm::vec4(local[i], std::abs(half.x), std::abs(half.y)),
                       glm::vec4(radius, static_cast<float>(sample), band, 0.0f)});
}

} // namespace

// The last run already in runs is extended, so out and runs must be passed on together from call
// to call.
void OverlayBuilder::addQuads(const DrawList2D& list, std::vector<OverlayVertex>& out, std::vector<OverlayRun>& runs) {
    out.reserve(out.size() + list.quads().size() * 6);
    for (const Quad2D& q : list.quads()) {
        OverlayVertex::Sample sample = sampleOf(q.texture);
        // Plain and atlas quads count as image 0 and join the open run. Plain, image 7, atlas,
        // image 9 gives two runs: 18 vertices with 7, then 6 with 9.
        int image = sample == OverlayVertex::kImage ? q.texture : 0;
        // A run without an image yet takes the first one that comes.
        if (runs.empty() || (image && runs.back().texture && runs.back().texture != image))
            runs.push_back({image, static_cast<std::uint32_t>(out.size()), 0});
        if (image) runs.back().texture = image;
        const glm::vec3 corners[4] = {{q.min, 0.0f}, {q.max.x, q.min.y, 0.0f}, {q.max, 0.0f}, {q.min.x, q.max.y, 0.0f}};
        addQuad(q, sample, corners, out);
        runs.back().count += 6;
    }
}

bool OverlayBuilder::usesAtlas(const DrawList2D& list) {
    return std::any_of(list.quads().begin(), list.quads().end(),
                       [](const Quad2D& q) { return q.texture == Font::kAtlasTexture; });
}

void OverlayBuilder::addLabel(const TextLabel3D& label, const Camera& camera, float pixelsPerUnit,
                              std::vector<OverlayVertex>& out) {
    if (label.text.empty()) return;
    const Transform& t = label.transform();
    // A height of 0.5 units at 100 pixels per unit shows at 50 pixels; a quarter of that, 12.5,
    // rounds to 13, so px becomes 52.
    float worldHeight = label.characterSize * t.lossyScale().y;
    // Sizes in steps of 4 pixels, so the glyph cache settles on a few sizes as labels come and go.
    float px = std::clamp(4.0f * std::round(worldHeight * pixelsPerUnit * 0.25f), 8.0f, 64.0f);
    Font& font = Font::ui();
    // Reused from label to label, so a frame of labels allocates nothing once it has grown.
    static DrawList2D glyphs;
    glyphs.clear();
    glm::vec2 size = font.measure(label.text, px);
    // Centres the text vertically: ascent 40 and descent -12 put the baseline at -14, so the
    // glyphs span -26 to 26.
    float baseline = -(font.ascent(px) + font.descent(px)) * 0.5f;
    font.draw(glyphs, label.text, {-size.x * 0.5f, baseline}, px, label.color);
    // Brings pixels back to world units, so rounding or clamping px alters the glyphs' sharpness
    // but not the label's size.
    float scale = worldHeight / px;
    glm::vec3 right = camera.transform().right() * scale;
    glm::vec3 up = camera.transform().up() * scale;
    glm::vec3 origin = t.position();
    auto world = [&](glm::vec2 p) { return origin + right * p.x + up * p.y; };
    for (const Quad2D& q : glyphs.quads()) {
        const glm::vec3 corners[4] = {world(q.min), world({q.max.x, q.min.y}), world(q.max), world({q.min.x, q.max.y})};
        // Only the corners are in world units; the shape measures stay in the glyph's pixels.
        addQuad(q, sampleOf(q.texture), corners, out);
    }
}

} // namespace engine

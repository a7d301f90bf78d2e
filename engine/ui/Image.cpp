#include "engine/ui/Image.h"

#include "engine/ui/UiQuad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A ring as horizontal bands: each band of the annulus is one quad across the disc, or two
// quads beside the hole. The pieces never overlap, so translucent rings blend evenly.
void ringBands(DrawList2D& out, const Quad2D& full, float thickness) {
    glm::vec2 c = (full.min + full.max) * 0.5f;
    float outer = std::min(full.max.x - full.min.x, full.max.y - full.min.y) * 0.5f;
    float inner = std::max(0.0f, outer - thickness);
    if (outer <= 0.0f) return;
    int bands = std::clamp(static_cast<int>(outer), 8, 96);
    float step = 2.0f * outer / static_cast<float>(bands);
    // Band edges from one formula, so neighbours meet exactly.
    auto edge = [&](int i) { return i == bands ? c.y + outer : c.y - outer + step * static_cast<float>(i); };
    for (int i = 0; i < bands; ++i) {
        float y0 = edge(i), y1 = edge(i + 1);
        // Width taken at the band's middle line.
        float y = std::fabs((y0 + y1) * 0.5f - c.y);
        float xo = std::sqrt(std::max(0.0f, outer * outer - y * y));
        if (y < inner) {
            float xi = std::sqrt(inner * inner - y * y);
            out.add(subQuad(full, {{c.x - xo, y0}, {c.x - xi, y1}}));
            out.add(subQuad(full, {{c.x + xi, y0}, {c.x + xo, y1}}));
        } else {
            out.add(subQuad(full, {{c.x - xo, y0}, {c.x + xo, y1}}));
        }
    }
}

} // namespace

void Image::populate(DrawList2D& out, const UiRect& r, float pixelScale, glm::vec4 tint) const {
    if (r.empty()) return;
    Quad2D q;
    q.min = r.min;
    q.max = r.max;
    q.color = color * tint;
    if (sprite) {
        q.texture = sprite->texture;
        q.uv0 = sprite->uv0;
        q.uv1 = sprite->uv1;
    }
    float half = std::min(r.width(), r.height()) * 0.5f;
    switch (shape) {
    case ImageShape::Rect: break;
    case ImageShape::RoundedRect: q.cornerRadius = std::min(cornerRadius * pixelScale, half); break;
    case ImageShape::Circle: {
        // The largest circle centred in the rectangle.
        glm::vec2 c = r.center();
        q = subQuad(q, {c - glm::vec2(half), c + glm::vec2(half)});
        q.cornerRadius = half;
        break;
    }
    case ImageShape::Ring: ringBands(out, q, ringThickness * pixelScale); return;
    }
    out.add(q);
}

} // namespace engine

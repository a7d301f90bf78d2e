#include "engine/ui/Image.h"

#include "engine/ui/UiQuad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The largest rectangle of the sprite's proportions centred in r.
UiRect fitted(const UiRect& r, const Sprite& s) {
    glm::vec2 size = s.size;
    if (size.x <= 0.0f || size.y <= 0.0f || r.empty()) return r;
    float scale = std::min(r.width() / size.x, r.height() / size.y);
    glm::vec2 half = size * scale * 0.5f;
    return {r.center() - half, r.center() + half};
}

} // namespace

void Image::populate(DrawList2D& out, const UiRect& rect, float pixelScale, glm::vec4 tint) const {
    UiRect r = sprite && preserveAspect ? fitted(rect, *sprite) : rect;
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
    case ImageShape::Circle:
    case ImageShape::Ring: {
        // The largest circle centred in the rectangle; the ring keeps a band inside its rim,
        // cut with a soft edge by the overlay shader.
        glm::vec2 c = r.center();
        q = subQuad(q, {c - glm::vec2(half), c + glm::vec2(half)});
        q.cornerRadius = half;
        if (shape == ImageShape::Ring) q.ringThickness = std::clamp(ringThickness * pixelScale, 0.0f, half);
        break;
    }
    }
    out.add(q);
}

} // namespace engine

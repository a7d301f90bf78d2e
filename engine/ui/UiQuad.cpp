/*
 * Cuts a quad to a rectangle, moving its texture coordinates in proportion: a quad 10 wide cut to
 * its right half starts midway between uv0 and uv1.
 */
#include "engine/ui/UiQuad.h"

namespace engine {

Quad2D subQuad(const Quad2D& q, const UiRect& part) {
    UiRect piece = UiRect{q.min, q.max}.intersect(part);
    Quad2D out = q;
    glm::vec2 size = q.max - q.min;
    auto uvAt = [&](glm::vec2 p) {
        glm::vec2 f((size.x != 0.0f ? (p.x - q.min.x) / size.x : 0.0f), (size.y != 0.0f ? (p.y - q.min.y) / size.y : 0.0f));
        return q.uv0 + f * (q.uv1 - q.uv0);
    };
    out.min = piece.min;
    // Without an overlap, max would fall below min, so it collapses onto min.
    out.max = glm::max(piece.max, piece.min);
    out.uv0 = uvAt(out.min);
    out.uv1 = uvAt(out.max);
    return out;
}

} // namespace engine

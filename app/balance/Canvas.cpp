/*
 * Paints the quads of a draw list in order into an RGBA buffer on the CPU, later ones over earlier
 * ones, and hands the buffer to the PNG writer. Successive draws add to the same page.
 */
#include "app/balance/Canvas.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenCapture.h"

#include <algorithm>

namespace balance {

// 255 in all four channels makes the page opaque white.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 4), 255) {}

void Canvas::draw(const engine::DrawList2D& list) {
    engine::Font& font = engine::Font::ui();
    const auto& atlas = font.atlasPixels();
    const int as = font.atlasSize();
    for (const engine::Quad2D& q : list.quads()) {
        const int x0 = static_cast<int>(q.min.x), x1 = static_cast<int>(q.max.x);
        const int y0 = static_cast<int>(q.min.y), y1 = static_cast<int>(q.max.y);
        // Clipped to the page; the max edges are exclusive, so quads that share an edge do not
        // blend twice there.
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
                float a = q.color.a;
                if (q.texture == engine::Font::kAtlasTexture) {
                    // Sampled at the pixel's centre: the first pixel of a quad 10 wide lies 0.05
                    // of the way from uv0 to uv1.
                    const float u = q.uv0.x + (q.uv1.x - q.uv0.x) * ((static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0));
                    const float v = q.uv0.y + (q.uv1.y - q.uv0.y) * ((static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0));
                    // A u of exactly 1 would give column as, one past the row's end.
                    const int ax = std::clamp(static_cast<int>(u * static_cast<float>(as)), 0, as - 1);
                    const int ay = std::clamp(static_cast<int>(v * static_cast<float>(as)), 0, as - 1);
                    a *= static_cast<float>(atlas[static_cast<std::size_t>(ay * as + ax)]) / 255.0f;
                }
                // Origin at the bottom left, as the UI draws.
                std::uint8_t* p = &px_[static_cast<std::size_t>(((h_ - 1 - y) * w_ + x) * 4)];
                // Blends by coverage and leaves the alpha byte alone: black at a = 0.5 over white
                // gives 127.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(static_cast<float>(p[c]) * (1.0f - a) + 255.0f * q.color[c] * a);
            }
    }
}

bool Canvas::save(const std::string& path) const { return engine::ScreenCapture::writePng(path, w_, h_, px_); }

} // namespace balance

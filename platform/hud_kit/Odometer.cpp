#include "platform/hud_kit/Odometer.h"

#include "engine/core/Time.h"
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

// Clips a textured quad to the rows between y0 and y1, adjusting its texture coordinates.
void addClipped(engine::DrawList2D& out, engine::Quad2D q, float y0, float y1) {
    if (q.max.y <= y0 || q.min.y >= y1) return;
    float h = q.max.y - q.min.y;
    if (h <= 0.0f) return;
    glm::vec2 uv0 = q.uv0, uv1 = q.uv1;
    float lo = std::max(q.min.y, y0), hi = std::min(q.max.y, y1);
    q.uv0.y = uv0.y + (uv1.y - uv0.y) * ((lo - q.min.y) / h);
    q.uv1.y = uv0.y + (uv1.y - uv0.y) * ((hi - q.min.y) / h);
    q.min.y = lo;
    q.max.y = hi;
    out.add(q);
}

} // namespace

void Odometer::start() { shown_ = rawValue; }

void Odometer::update() {
    double target = rawValue;
    double dt = engine::Time::unscaledDeltaTime();
    double k = 1.0 - std::exp(-catchUpRate * dt);
    shown_ += (target - shown_) * k;
    if (std::fabs(target - shown_) < 1e-4) shown_ = target;
}

Odometer::Drum Odometer::drum(int index) const {
    int total = integerDigits + decimalDigits;
    int power = total - 1 - index; // place of this drum counted from the last one
    double v = std::max(0.0, shown_) * std::pow(10.0, decimalDigits);
    double place = std::pow(10.0, power);
    int digit = static_cast<int>(std::fmod(std::floor(v / place), 10.0));
    // A drum turns while every drum right of it is passing from 9 to 0.
    double below = std::fmod(v, place); // what the drums right of this one show
    float roll = 0.0f;
    if (power == 0) roll = static_cast<float>(v - std::floor(v));
    else if (below > place - 1.0) roll = static_cast<float>(below - (place - 1.0));
    return {digit, roll};
}

void Odometer::populate(engine::DrawList2D& out, const engine::UiRect& r, float pixelScale, glm::vec4 tint) const {
    int total = integerDigits + decimalDigits;
    if (total <= 0) return;
    engine::Font& font = engine::Font::ui();
    float gap = 3.0f * pixelScale;
    float cellW = (r.width() - gap * static_cast<float>(total - 1)) / static_cast<float>(total);
    float cellH = r.height();
    float px = cellH * 0.72f;
    glm::vec4 textColor = color * tint;
    // Every digit is rasterised at a new size at once, so a digit's first turn on the drums
    // allocates nothing.
    if (px != warmedPx_) {
        font.measure("0123456789", px);
        warmedPx_ = px;
    }
    for (int i = 0; i < total; ++i) {
        float x0 = r.min.x + static_cast<float>(i) * (cellW + gap);
        bool decimal = i >= integerDigits;
        out.rect({x0, r.min.y}, {x0 + cellW, r.max.y}, (decimal ? decimalDrumColor : drumColor) * tint, 3.0f * pixelScale);
        Drum d = drum(i);
        // The current digit slides up out of the window as the next one comes in from below.
        for (int k = 0; k < 2; ++k) {
            std::string s = std::to_string((d.digit + k) % 10);
            glm::vec2 size = font.measure(s, px);
            float baseline = r.min.y + (cellH - (font.ascent(px) + font.descent(px))) * 0.5f;
            float y = baseline + (d.roll - static_cast<float>(k)) * cellH;
            glyphs_.clear();
            font.draw(glyphs_, s, {x0 + (cellW - size.x) * 0.5f, y}, px, textColor);
            for (const engine::Quad2D& q : glyphs_.quads()) addClipped(out, q, r.min.y, r.max.y);
        }
    }
}

} // namespace platform

#pragma once
// TrueType text through stb_truetype: DejaVu Sans with WenQuanYi Micro Hei as the fallback for
// glyphs DejaVu lacks (Chinese). Glyphs are rasterised on demand into one atlas texture.
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    static constexpr int kAtlasTexture = 1;

    // The game's font; loaded on first use. Works headless (no GL needed).
    static Font& ui();

    // Width and height in pixels of one line of UTF-8 text at pixelSize.
    glm::vec2 measure(std::string_view utf8, float pixelSize);
    // Appends glyph quads for one line whose baseline starts at `origin` (pixels, y up).
    void draw(DrawList2D& out, std::string_view utf8, glm::vec2 origin, float pixelSize, glm::vec4 color);
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;   // negative
    float lineHeight(float pixelSize) const;

    // The atlas: single-channel coverage, size x size; version bumps when glyphs are added so the
    // renderer knows to upload it again.
    int atlasSize() const;
    const std::vector<std::uint8_t>& atlasPixels() const;
    unsigned atlasVersion() const;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font();
    struct Impl;
    Impl* impl_;
};

} // namespace engine

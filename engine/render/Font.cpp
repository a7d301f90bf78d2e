/*
 * Lays out single lines of UTF-8 text as textured quads, rasterising glyphs into a shared atlas
 * the first time they are needed. measure() and draw() follow the same path: decode a code point,
 * add kerning, look the glyph up in the cache, advance the pen. Either of them can add pixels to
 * the atlas and raise its version, so the atlas should be uploaded after a frame's text has been
 * laid out. Without the main font the metrics are 0 and glyphs come from the fallback face, if
 * that loads.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kMainFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// Glyphs are rasterised at a few sizes and scaled to the size asked for, so the atlas does not
// fill up with every fractional size the canvas scaling produces.
int rasterSize(float pixelSize) {
    // Rounds to whole pixels up to 32, then up to steps of 8 and 16: 13.4 gives 13, 41 gives 48,
    // 70 gives 80. The limits 6 and 128 also keep the result within the 8 bits that the glyph key
    // leaves for it.
    int px = static_cast<int>(std::lround(pixelSize));
    if (px <= 32) return std::max(6, px);
    if (px <= 64) return (px + 7) / 8 * 8;
    return std::min(128, (px + 15) / 16 * 16);
}

// Next code point of UTF-8 text; invalid bytes read as U+FFFD.
char32_t decode(std::string_view s, std::size_t& i) {
    // Expects i < s.size() and always moves i forward, so the callers' loops end.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of continuation bytes, -1 for a byte that cannot
    // start a sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // A sequence cut off by the end of the text counts as invalid. Only one byte is skipped, so
    // decoding picks up again at the next valid lead byte.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. Bytes E4 BD A0 start as 0x4, become 0x13D and
    // end as 0x4F60.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// A font file with its parsed header. info points into data, so data must neither change nor move
// while info is in use.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;

    bool load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A .ttc collection holds several fonts; index 0 picks the first. A negative offset means
        // the data is not a font.
        int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
        return ok;
    }
};

struct Glyph {
    bool placed = false;    // has pixels in the atlas
    int x = 0, y = 0, w = 0, h = 0;   // atlas rectangle
    int x0 = 0, y0 = 0;     // bitmap box offset from the pen, y down, raster pixels
    float advance = 0.0f;   // raster pixels
};

} // namespace

struct Font::Impl {
    Face main;
    Face fallback;
    bool fallbackTried = false;
    std::vector<std::uint8_t> atlas = std::vector<std::uint8_t>(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    unsigned version = 1;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool atlasFullReported = false;
    // References to the values stay valid when the map grows, which lets glyph() return one.
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    // The face that has the code point (DejaVu first) and the glyph index in it.
    std::pair<Face*, int> find(char32_t cp) {
        if (main.ok)
            if (int g = stbtt_FindGlyphIndex(&main.info, static_cast<int>(cp)); g != 0) return {&main, g};
        // Loaded on the first code point the main face lacks. The flag is set before the attempt,
        // so a failed load is neither repeated nor logged again.
        if (!fallbackTried) {
            fallbackTried = true;
            if (!fallback.load(kFallbackFontPath)) Log::error(fmt::format("Cannot load the font {}", kFallbackFontPath));
        }
        if (fallback.ok)
            if (int g = stbtt_FindGlyphIndex(&fallback.info, static_cast<int>(cp)); g != 0) return {&fallback, g};
        // Index 0 is the font's own missing-glyph shape; without a main face the caller gets null.
        return {main.ok ? &main : nullptr, 0};
    }

    const Glyph& glyph(char32_t cp, int px) {
        // Code point above, raster size in the low 8 bits: 'A' (0x41) at 32 px gives 0x4120.
        std::uint64_t key = (static_cast<std::uint64_t>(cp) << 8) | static_cast<std::uint64_t>(px);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        auto [face, index] = find(cp);
        if (face) {
            float scale = stbtt_ScaleForPixelHeight(&face->info, static_cast<float>(px));
            int adv = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
            g.advance = static_cast<float>(adv) * scale;
            int x0, y0, x1, y1;
            stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &x0, &y0, &x1, &y1);
            g.x0 = x0;
            g.y0 = y0;
            g.w = x1 - x0;
            g.h = y1 - y0;
            // Blank glyphs such as the space have no box and take no atlas room, but keep their
            // advance.
            if (g.w > 0 && g.h > 0 && place(g)) {
                stbtt_MakeGlyphBitmap(&face->info, atlas.data() + g.y * kAtlasSize + g.x, g.w, g.h, kAtlasSize, scale,
                                      scale, index);
                g.placed = true;
                ++version;
            }
        }
        // Cached even when nothing was placed, so a glyph that found no room is not tried again.
        return glyphs.emplace(key, g).first->second;
    }

    // Shelf packing: left to right, a new shelf when the row is full.
    bool place(Glyph& g) {
        // Padding keeps linear filtering from picking up neighbours. A first glyph 10 wide and 12
        // high lands at (1, 1) and moves shelfX to 11, so the next starts at 12 with column 11
        // left empty.
        if (shelfX + g.w + kPadding > kAtlasSize) {
            shelfY += shelfH + kPadding;
            shelfX = 0;
            shelfH = 0;
        }
        // The error is logged once. A lower glyph may still fit after a taller one has failed.
        if (shelfY + g.h + kPadding > kAtlasSize || g.w + kPadding > kAtlasSize) {
            if (!atlasFullReported) Log::error("The font atlas is full; some glyphs are not drawn");
            atlasFullReported = true;
            return false;
        }
        g.x = shelfX + kPadding;
        g.y = shelfY + kPadding;
        shelfX += g.w + kPadding;
        shelfH = std::max(shelfH, g.h + kPadding);
        return true;
    }

    float scaleFor(float pixelSize) const {
        return main.ok ? stbtt_ScaleForPixelHeight(&main.info, pixelSize) : 0.0f;
    }

    float kern(char32_t a, char32_t b, int px) {
        // a is 0 at the start of a line. Pairs with a glyph missing from the main face get no
        // kerning, since font units of two faces do not mix.
        if (!main.ok || !a) return 0.0f;
        int ga = stbtt_FindGlyphIndex(&main.info, static_cast<int>(a));
        int gb = stbtt_FindGlyphIndex(&main.info, static_cast<int>(b));
        if (!ga || !gb) return 0.0f;
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&main.info, ga, gb)) * scaleFor(static_cast<float>(px));
    }
};

Font::Font() : impl_(new Impl) {
    // A failure is only logged; the object stays usable, and each metric checks main.ok.
    if (!impl_->main.load(kMainFontPath)) Log::error(fmt::format("Cannot load the font {}", kMainFontPath));
}

Font::~Font() { delete impl_; }

Font& Font::ui() {
    static Font font;
    return font;
}

glm::vec2 Font::measure(std::string_view utf8, float pixelSize) {
    int px = rasterSize(pixelSize);
    // Maps raster pixels to the requested size: 41 is rasterised at 48, so k is about 0.854.
    float k = pixelSize / static_cast<float>(px);
    float width = 0.0f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decode(utf8, i);
        // Line breaks add nothing, as the text is treated as one line.
        if (cp == '\n' || cp == '\r') continue;
        width += (impl_->kern(prev, cp, px) + impl_->glyph(cp, px).advance) * k;
        prev = cp;
    }
    // descent() is negative, so subtracting it adds the part below the baseline.
    return {width, ascent(pixelSize) - descent(pixelSize)};
}

void Font::draw(DrawList2D& out, std::string_view utf8, glm::vec2 origin, float pixelSize, glm::vec4 color) {
    int px = rasterSize(pixelSize);
    float k = pixelSize / static_cast<float>(px);
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    float pen = origin.x;
    char32_t prev = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decode(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        pen += impl_->kern(prev, cp, px) * k;
        const Glyph& g = impl_->glyph(cp, px);
        if (g.placed) {
            Quad2D q;
            // Glyph boxes count y downwards, the screen upwards. With y0 = -20, h = 20, k = 1 and
            // the baseline at 100, the quad runs from 100 to 120.
            q.min = {pen + static_cast<float>(g.x0) * k, origin.y - static_cast<float>(g.y0 + g.h) * k};
            q.max = {pen + static_cast<float>(g.x0 + g.w) * k, origin.y - static_cast<float>(g.y0) * k};
            q.color = color;
            q.texture = kAtlasTexture;
            // uv0 belongs to the quad's bottom edge, which is the glyph's last atlas row, hence
            // g.y + g.h.
            q.uv0 = {static_cast<float>(g.x) * inv, static_cast<float>(g.y + g.h) * inv};
            q.uv1 = {static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y) * inv};
            out.add(q);
        }
        // The pen also moves for glyphs without a quad, which is how spaces take up width.
        pen += g.advance * k;
        prev = cp;
    }
}

float Font::ascent(float pixelSize) const {
    if (!impl_->main.ok) return 0.0f;
    int a, d, gap;
    stbtt_GetFontVMetrics(&impl_->main.info, &a, &d, &gap);
    return static_cast<float>(a) * impl_->scaleFor(pixelSize);
}

float Font::descent(float pixelSize) const {
    if (!impl_->main.ok) return 0.0f;
    int a, d, gap;
    stbtt_GetFontVMetrics(&impl_->main.info, &a, &d, &gap);
    return static_cast<float>(d) * impl_->scaleFor(pixelSize);
}

float Font::lineHeight(float pixelSize) const {
    if (!impl_->main.ok) return 0.0f;
    int a, d, gap;
    stbtt_GetFontVMetrics(&impl_->main.info, &a, &d, &gap);
    return static_cast<float>(a - d + gap) * impl_->scaleFor(pixelSize);
}

int Font::atlasSize() const { return kAtlasSize; }
// A reference to the live pixels; they change whenever a new glyph is rasterised.
const std::vector<std::uint8_t>& Font::atlasPixels() const { return impl_->atlas; }
unsigned Font::atlasVersion() const { return impl_->version; }

} // namespace engine

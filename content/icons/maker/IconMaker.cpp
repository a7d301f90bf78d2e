// Draws the game's icons and writes them as PNGs: roadside_icon_maker --out content/icons.
// Each icon is a few shapes given by signed distance (negative inside) in icon units, x and y
// from -1 to 1, y up; a pixel's coverage is its distance to the rim clamped over one pixel, so
// every edge is smooth at the icon's own size. Light glyphs carry a soft dark rim so that they
// read over the bright sky and sand. The PNGs are committed; run this again after a change here.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

const vec4 kGlyph{0.98f, 0.96f, 0.92f, 1.0f};
const vec4 kRim{0.0f, 0.0f, 0.0f, 0.45f};
const vec4 kAccent{0.95f, 0.70f, 0.30f, 1.0f};
const vec4 kDarkGlyph{0.13f, 0.11f, 0.09f, 1.0f};
const vec4 kHealthRed{0.90f, 0.22f, 0.20f, 1.0f};
const vec4 kWaterBlue{0.30f, 0.66f, 0.98f, 1.0f};
constexpr float kPi = 3.14159265f;

// --- shapes

Sdf circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}

// A segment from a to b, r thick on each side, with round ends.
Sdf capsule(vec2 a, vec2 b, float r) {
    return [=](vec2 p) {
        vec2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

// A box of half size h round c, corners rounded by r, turned by angle (radians).
Sdf box(vec2 c, vec2 h, float r, float angle = 0.0f) {
    return [=](vec2 p) {
        vec2 d = p - c;
        float cs = std::cos(-angle), sn = std::sin(-angle);
        d = vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
        vec2 q = glm::abs(d) - h + r;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

// A convex polygon, corners counter-clockwise.
Sdf polygon(std::vector<vec2> pts) {
    return [pts](vec2 p) {
        float inside = -1e9f, outside = 1e9f;
        bool out = false;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            vec2 e = b - a, n = glm::normalize(vec2(e.y, -e.x));
            float side = glm::dot(p - a, n);
            inside = std::max(inside, side);
            if (side > 0.0f) out = true;
            float h = std::clamp(glm::dot(p - a, e) / glm::dot(e, e), 0.0f, 1.0f);
            outside = std::min(outside, glm::length(p - a - e * h));
        }
        return out ? outside : inside;
    };
}

Sdf join(std::vector<Sdf> parts) {
    return [parts](vec2 p) {
        float d = 1e9f;
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}

Sdf cut(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf grow(Sdf a, float by) {
    return [=](vec2 p) { return a(p) - by; };
}

Sdf moved(Sdf a, vec2 offset, float scale = 1.0f) {
    return [=](vec2 p) { return a((p - offset) / scale) * scale; };
}

// --- glyphs

Sdf jumpGlyph() {
    return join({polygon({{-0.46f, 0.02f}, {0.46f, 0.02f}, {0.0f, 0.56f}}), box({0, -0.2f}, {0.13f, 0.26f}, 0.03f),
                 capsule({-0.5f, -0.62f}, {0.5f, -0.62f}, 0.07f)});
}

Sdf crouchGlyph() {
    Sdf figure = join({circle({0.2f, 0.2f}, 0.15f),                                          // head
                       capsule({0.02f, -0.02f}, {-0.26f, -0.3f}, 0.13f),                      // back
                       capsule({-0.26f, -0.34f}, {0.24f, -0.4f}, 0.1f),                       // thigh
                       capsule({0.24f, -0.4f}, {0.14f, -0.7f}, 0.085f),                       // shin
                       capsule({0.04f, -0.06f}, {0.32f, -0.26f}, 0.07f)});                    // arm on the knee
    // Under a bar, what it passes beneath.
    return join({capsule({-0.62f, 0.64f}, {0.62f, 0.64f}, 0.075f), moved(figure, {0.0f, -0.06f}, 1.25f)});
}

Sdf runGlyph() {
    return join({circle({0.26f, 0.6f}, 0.14f),                                                 // head
                 capsule({0.14f, 0.36f}, {-0.04f, -0.04f}, 0.11f),                              // body
                 capsule({0.12f, 0.3f}, {0.34f, 0.1f}, 0.065f), capsule({0.34f, 0.1f}, {0.5f, 0.26f}, 0.065f),
                 capsule({0.08f, 0.3f}, {-0.16f, 0.14f}, 0.065f), capsule({-0.16f, 0.14f}, {-0.34f, 0.26f}, 0.065f),
                 capsule({-0.04f, -0.06f}, {0.28f, -0.26f}, 0.085f), capsule({0.28f, -0.26f}, {0.18f, -0.62f}, 0.08f),
                 capsule({-0.04f, -0.06f}, {-0.22f, -0.38f}, 0.085f), capsule({-0.22f, -0.38f}, {-0.54f, -0.42f}, 0.08f),
                 // speed lines
                 capsule({-0.9f, 0.34f}, {-0.56f, 0.34f}, 0.04f), capsule({-0.96f, 0.12f}, {-0.52f, 0.12f}, 0.04f),
                 capsule({-0.9f, -0.1f}, {-0.6f, -0.1f}, 0.04f)});
}

Sdf gearGlyph() {
    std::vector<Sdf> parts{circle({0, 0}, 0.56f)};
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f;
        parts.push_back(box({0.64f * std::cos(a), 0.64f * std::sin(a)}, {0.15f, 0.12f}, 0.04f, a));
    }
    return cut(join(parts), circle({0, 0}, 0.24f));
}

Sdf menuGlyph() {
    return join({capsule({-0.56f, 0.38f}, {0.56f, 0.38f}, 0.09f), capsule({-0.56f, 0.0f}, {0.56f, 0.0f}, 0.09f),
                 capsule({-0.56f, -0.38f}, {0.56f, -0.38f}, 0.09f)});
}

// An open hand, palm towards the viewer: can grab.
Sdf openHandGlyph() {
    return join({box({0.0f, -0.32f}, {0.33f, 0.3f}, 0.16f),
                 capsule({-0.25f, -0.1f}, {-0.28f, 0.4f}, 0.065f), capsule({-0.085f, -0.1f}, {-0.09f, 0.58f}, 0.068f),
                 capsule({0.085f, -0.1f}, {0.09f, 0.54f}, 0.068f), capsule({0.25f, -0.1f}, {0.28f, 0.34f}, 0.062f),
                 capsule({-0.28f, -0.42f}, {-0.62f, -0.06f}, 0.075f)});
}

// A hand pointing up with the index finger: can press, pull or open.
Sdf pointingHandGlyph() {
    Sdf hand = join({box({0.06f, -0.38f}, {0.3f, 0.26f}, 0.14f), capsule({-0.14f, -0.2f}, {-0.14f, 0.62f}, 0.085f),
                     circle({0.04f, -0.1f}, 0.085f), circle({0.19f, -0.12f}, 0.08f), circle({0.3f, -0.16f}, 0.07f)});
    Sdf thumb = capsule({-0.5f, -0.2f}, {-0.2f, -0.5f}, 0.085f);
    return join({cut(hand, grow(thumb, 0.045f)), thumb});
}

// A closed fist: hold and carry.
Sdf grabGlyph() {
    Sdf fist = join({box({0.0f, -0.14f}, {0.38f, 0.32f}, 0.16f), circle({-0.27f, 0.18f}, 0.1f), circle({-0.09f, 0.2f}, 0.1f),
                     circle({0.09f, 0.2f}, 0.1f), circle({0.27f, 0.18f}, 0.1f)});
    Sdf gaps = join({capsule({-0.18f, 0.0f}, {-0.18f, 0.4f}, 0.022f), capsule({0.0f, 0.0f}, {0.0f, 0.4f}, 0.022f),
                     capsule({0.18f, 0.0f}, {0.18f, 0.4f}, 0.022f)});
    Sdf thumb = capsule({-0.42f, -0.3f}, {0.08f, -0.04f}, 0.09f);
    return join({cut(cut(fist, gaps), grow(thumb, 0.045f)), thumb});
}

// Fork and knife.
Sdf eatGlyph() {
    return join({capsule({-0.3f, -0.72f}, {-0.3f, 0.02f}, 0.07f), box({-0.3f, 0.06f}, {0.19f, 0.06f}, 0.05f),
                 capsule({-0.45f, 0.08f}, {-0.45f, 0.62f}, 0.045f), capsule({-0.3f, 0.08f}, {-0.3f, 0.62f}, 0.045f),
                 capsule({-0.15f, 0.08f}, {-0.15f, 0.62f}, 0.045f),
                 capsule({0.3f, -0.72f}, {0.3f, -0.02f}, 0.07f),
                 polygon({{0.22f, -0.04f}, {0.42f, -0.04f}, {0.42f, 0.66f}, {0.22f, 0.3f}})});
}

// A heart: health.
Sdf heartGlyph() {
    return join({circle({-0.3f, 0.22f}, 0.32f), circle({0.3f, 0.22f}, 0.32f),
                 polygon({{-0.6f, 0.12f}, {0.0f, -0.72f}, {0.6f, 0.12f}, {0.0f, 0.4f}})});
}

// A drop of water: a round belly under a point.
Sdf dropGlyph() {
    return join({circle({0.0f, -0.26f}, 0.44f), polygon({{-0.4f, -0.08f}, {0.4f, -0.08f}, {0.0f, 0.78f}})});
}

// --- drawing

struct Layer {
    Sdf shape;
    vec4 color;
};

// Straight-alpha RGBA, top row first, of the layers painted in order.
std::vector<unsigned char> paint(int w, int h, const std::vector<Layer>& layers) {
    std::vector<unsigned char> out(static_cast<std::size_t>(w * h * 4));
    // Icon units to pixels: the square [-1, 1]^2 fits the shorter side, centred.
    float unit = static_cast<float>(std::min(w, h)) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            vec2 p((static_cast<float>(x) + 0.5f - static_cast<float>(w) * 0.5f) / unit,
                   (static_cast<float>(h) * 0.5f - static_cast<float>(y) - 0.5f) / unit);
            vec4 c(0.0f);   // premultiplied
            for (const Layer& l : layers) {
                float a = std::clamp(0.5f - l.shape(p) * unit, 0.0f, 1.0f) * l.color.a;
                c = vec4(glm::vec3(l.color) * a, a) + c * (1.0f - a);
            }
            // Transparent pixels keep the glyph's colour, so nothing darkens the edges however
            // the picture is filtered.
            glm::vec3 rgb = c.a > 0.0f ? glm::vec3(c) / c.a : glm::vec3(kGlyph);
            unsigned char* px = &out[static_cast<std::size_t>((y * w + x) * 4)];
            for (int i = 0; i < 3; ++i) px[i] = static_cast<unsigned char>(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
            px[3] = static_cast<unsigned char>(std::lround(c.a * 255.0f));
        }
    return out;
}

// A light glyph with its soft dark rim.
std::vector<Layer> glyph(Sdf s, float rim = 0.06f, vec4 color = kGlyph) {
    return {{grow(s, rim * 1.6f), vec4(glm::vec3(kRim), kRim.a * 0.4f)}, {grow(s, rim), kRim}, {s, color}};
}

struct Icon {
    std::string name;
    int width;
    int height;
    std::vector<Layer> layers;
};

std::vector<Icon> icons() {
    Sdf disc = circle({0, 0}, 0.98f);
    // The run field: a dark pane with a light frame, the runner inside.
    Sdf pane = box({0, 0}, {1.26f, 0.96f}, 0.2f);
    std::vector<Layer> run = {{pane, {0.10f, 0.09f, 0.08f, 0.55f}}, {cut(pane, box({0, 0}, {1.2f, 0.9f}, 0.15f)), kGlyph}};
    for (const Layer& l : glyph(moved(runGlyph(), {0.04f, 0.0f}, 0.78f))) run.push_back(l);
    // The crouch button while crouched: the glyph dark on a lit disc.
    std::vector<Layer> crouchOn = {{disc, kAccent}, {moved(crouchGlyph(), {0, 0}, 0.62f), kDarkGlyph}};
    // The aim cursor: a dot, or what the aim would do.
    std::vector<Layer> dot = glyph(circle({0, 0}, 0.22f), 0.1f);
    return {
        {"run", 286, 221, run},
        {"jump", 128, 128, glyph(moved(jumpGlyph(), {0, 0}, 0.62f))},
        {"crouch", 128, 128, glyph(moved(crouchGlyph(), {0, 0}, 0.62f))},
        {"crouch_on", 128, 128, crouchOn},
        {"gear", 128, 128, glyph(moved(gearGlyph(), {0, 0}, 0.66f))},
        {"menu", 128, 128, glyph(moved(menuGlyph(), {0, 0}, 0.62f))},
        {"aim_dot", 64, 64, dot},
        {"aim_grab", 96, 96, glyph(moved(openHandGlyph(), {0, 0}, 0.8f), 0.08f)},
        {"aim_interact", 96, 96, glyph(moved(pointingHandGlyph(), {0, 0}, 0.8f), 0.08f)},
        {"grab", 128, 128, glyph(moved(grabGlyph(), {0, 0}, 0.62f))},
        {"interact", 128, 128, glyph(moved(pointingHandGlyph(), {0, 0}, 0.62f))},
        {"eat", 128, 128, glyph(moved(eatGlyph(), {0, 0}, 0.62f))},
        // The meters: coloured as their bars, with the same dark rim.
        {"health", 96, 96, glyph(moved(heartGlyph(), {0, 0}, 0.8f), 0.07f, kHealthRed)},
        {"water", 96, 96, glyph(moved(dropGlyph(), {0, 0}, 0.8f), 0.07f, kWaterBlue)},
    };
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Draws the game's icons"};
    std::string out = ".";
    cli.add_option("--out", out, "Folder for the PNGs");
    CLI11_PARSE(cli, argc, argv);
    std::filesystem::create_directories(out);
    for (const Icon& icon : icons()) {
        std::vector<unsigned char> px = paint(icon.width, icon.height, icon.layers);
        std::string path = (std::filesystem::path(out) / (icon.name + ".png")).string();
        if (!stbi_write_png(path.c_str(), icon.width, icon.height, 4, px.data(), icon.width * 4)) {
            std::fprintf(stderr, "roadside_icon_maker: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %dx%d\n", path.c_str(), icon.width, icon.height);
    }
    return 0;
}

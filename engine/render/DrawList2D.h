#pragma once
// Screen-space quads drawn over the 3D view, in pixels with the origin at the bottom left.
// The UI fills one list per frame; the renderer draws it in order after the scene.
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct Quad2D {
    glm::vec2 min{0.0f};     // bottom-left corner, pixels
    glm::vec2 max{0.0f};     // top-right corner, pixels
    glm::vec4 color{1.0f};   // multiplied with the texture
    int texture = 0;         // 0: plain colour, Font::kAtlasTexture (coverage) or a Textures id (RGBA)
    glm::vec2 uv0{0.0f};     // texture coordinates at min
    glm::vec2 uv1{1.0f};     // texture coordinates at max
    // Optional rounded corners for panels and buttons, in pixels (0: square).
    float cornerRadius = 0.0f;
    // With rounded corners, only a band this wide inside the rim shows, in pixels (0: filled).
    // A square quad with cornerRadius half its side and a band is a ring.
    float ringThickness = 0.0f;
    // The whole shape when the quad is only the visible part of it (cut by a mask), so that
    // corners and rings keep their place; unset (equal corners) means the quad itself.
    glm::vec2 shapeMin{0.0f};
    glm::vec2 shapeMax{0.0f};
};

class DrawList2D {
public:
    void add(const Quad2D& q) { quads_.push_back(q); }
    void rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, float cornerRadius = 0.0f) {
        quads_.push_back({min, max, color, 0, {0, 0}, {1, 1}, cornerRadius});
    }
    void clear() { quads_.clear(); }
    const std::vector<Quad2D>& quads() const { return quads_; }

private:
    std::vector<Quad2D> quads_;
};

} // namespace engine

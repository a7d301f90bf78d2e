#pragma once
// A picture for an image: a region of one of the renderer's textures.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    int texture = 0;          // the renderer's texture id (a Textures id for pictures)
    glm::vec2 uv0{0.0f};      // texture coordinates at the bottom-left
    glm::vec2 uv1{1.0f};      // texture coordinates at the top-right
    glm::vec2 size{0.0f};     // the region's size in texture pixels (its proportions)
};

using SpriteRef = std::shared_ptr<const Sprite>;

// The whole picture of a PNG file, named after the file without its folder and extension;
// null when the file cannot be read (logged).
SpriteRef loadSprite(const std::string& path);

} // namespace engine

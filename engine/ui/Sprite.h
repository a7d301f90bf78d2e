#pragma once
// A picture for an image: a region of one of the renderer's textures.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    int texture = 0;          // the renderer's texture id
    glm::vec2 uv0{0.0f};      // texture coordinates at the bottom-left
    glm::vec2 uv1{1.0f};      // texture coordinates at the top-right
};

using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine

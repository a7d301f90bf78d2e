/*
 * Loads a picture through the renderer's textures and wraps its id and pixel size in a Sprite,
 * whose default texture coordinates cover the whole image.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Textures.h"

#include <filesystem>

namespace engine {

SpriteRef loadSprite(const std::string& path) {
    int id = Textures::load(path);
    const TextureImage* image = Textures::find(id);
    if (!image) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::filesystem::path(path).stem().string();
    s->texture = id;
    s->size = glm::vec2(static_cast<float>(image->width), static_cast<float>(image->height));
    return s;
}

} // namespace engine

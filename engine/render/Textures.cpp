/*
 * Keeps pictures in one process-wide list that only grows, so an id stays valid once given and
 * maps straight to an index. load() decodes a file and passes its pixels to add(), which checks
 * them and hands out the id; find() turns an id back into the picture.
 */
#include "engine/render/Textures.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::vector<TextureImage> images;            // id = kFirstId + index
    std::unordered_map<std::string, int> byPath; // 0 for files that could not be read
};

constexpr int kFirstId = Font::kAtlasTexture + 1;

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

int Textures::load(const std::string& path) {
    Registry& r = registry();
    if (auto it = r.byPath.find(path); it != r.byPath.end()) return it->second;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why a row is w * 4 bytes.
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px) {
        Log::error(fmt::format("Cannot read the picture {}: {}", path, stbi_failure_reason()));
        r.byPath[path] = 0;
        return 0;
    }
    TextureImage image;
    image.width = w;
    image.height = h;
    // stb_image gives the top row first; the texture wants the bottom row first.
    std::size_t row = static_cast<std::size_t>(w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(h));
    // For a picture 3 rows high, y = 0 copies source row 2 and y = 2 copies source row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(px + row * static_cast<std::size_t>(h - 1 - y), row, image.rgba.data() + row * static_cast<std::size_t>(y));
    stbi_image_free(px);
    int id = add(std::move(image));
    r.byPath[path] = id;
    return id;
}

int Textures::add(TextureImage image) {
    std::size_t need = static_cast<std::size_t>(std::max(0, image.width)) * static_cast<std::size_t>(std::max(0, image.height)) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != need) {
        Log::error(fmt::format("A texture of {}x{} needs {} bytes, not {}", image.width, image.height, need, image.rgba.size()));
        return 0;
    }
    Registry& r = registry();
    r.images.push_back(std::move(image));
    return kFirstId + static_cast<int>(r.images.size()) - 1;
}

const TextureImage* Textures::find(int id) {
    Registry& r = registry();
    std::size_t i = static_cast<std::size_t>(id - kFirstId);
    if (id < kFirstId || i >= r.images.size()) return nullptr;
    // Points into the vector, so do not keep it across a later add() or load(), which may move the
    // images.
    return &r.images[i];
}

} // namespace engine

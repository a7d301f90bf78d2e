/*
 * Decodes a picture with stb_image and looks up pixels counted from the bottom row.
 */
#include "tests/engine/render/PngImage.h"

#include <stb_image.h>

namespace render_test {

bool PngImage::load(const std::string& path) {
    int n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds; n only receives the file's own
    // count.
    unsigned char* px = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!px) return false;
    rgba.assign(px, px + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(px);
    return true;
}

glm::ivec3 PngImage::at(int x, int yUp) const {
    // Rows are stored top first: at height 100, yUp = 0 is row 99.
    std::size_t i = (static_cast<std::size_t>(height - 1 - yUp) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

} // namespace render_test

#pragma once
// A PNG file read back for checking pixels, addressed like the screen: origin bottom-left.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render_test {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // False when the file is missing or not a picture.
    bool load(const std::string& path);
    glm::ivec3 at(int x, int yUp) const;
    glm::ivec3 at(glm::vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

} // namespace render_test

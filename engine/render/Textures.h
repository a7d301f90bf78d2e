#pragma once
// Pictures the overlay draws (UI images): RGBA pixels kept in memory under a texture id, which
// the graphics device uploads the first time a quad uses it. Ids follow the font atlas's, so a
// quad's texture is 0 (plain colour), Font::kAtlasTexture or one of these.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureImage {
    int width = 0;
    int height = 0;
    // Rows from the bottom up (as texture coordinates run), straight alpha.
    std::vector<std::uint8_t> rgba;
};

class Textures {
public:
    // Decodes a PNG (or any picture stb_image reads) once per path; 0 when it cannot be read
    // (logged). Later calls with the same path return the same id, or 0 again without a new line.
    static int load(const std::string& path);
    // Pixels made in code; 0 (logged) when the size and the pixels do not agree.
    static int add(TextureImage image);
    // nullptr for 0, the atlas and unknown ids.
    static const TextureImage* find(int id);
};

} // namespace engine

/*
 * Checks the pixel buffer against the stated size, makes it opaque and hands it to stb_image_write
 * as a PNG.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <stb_image_write.h>

namespace engine {

bool ScreenCapture::writePng(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba) {
    // Widened before multiplying, so a large picture does not overflow int. Bytes beyond need are
    // allowed and left out of the file.
    std::size_t need = static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < need) {
        Log::error(fmt::format("Screen capture has no picture to write to {}", path));
        return false;
    }
    for (std::size_t i = 3; i < need; i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error(fmt::format("Cannot write the screen capture {}", path));
        return false;
    }
    return true;
}

} // namespace engine

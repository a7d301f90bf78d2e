#pragma once
// Writes a captured frame to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
public:
    // RGBA rows, top row first. The picture is stored opaque. The folder must exist; a failed
    // write logs an error line and returns false.
    static bool writePng(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);
};

} // namespace engine

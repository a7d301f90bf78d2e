#pragma once
// The mip levels of a UI picture, made on the CPU so that uploading it asks the driver for no
// mipmap generation (a software rasteriser compiles shaders for that at start-up).
#include "engine/render/Textures.h"

#include <vector>

namespace engine {

// Level 0 is the picture with its colour premultiplied by its alpha, so that filtering never
// bleeds the colour of transparent pixels into edges. Each further level halves each side
// (rounding down, never below 1), as GL sizes them, down to 1x1; each of its pixels is the
// average of the area it covers in the level above: 2x2 pixels where a side is even, three
// pixels with the outer two in part where a side is odd.
std::vector<TextureImage> premultipliedMipChain(const TextureImage& image);

} // namespace engine

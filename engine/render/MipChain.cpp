/*
 * Builds a picture's mip levels by area averaging on the CPU. The top level is premultiplied
 * first, then each level is shrunk from the one before it until both sides are 1. Shrinking
 * handles the two axes separately, with weights worked out once per side and shared by all rows or
 * columns.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

// The source pixels under each of the `to` pixels of a side shrunk from `from`, with the share
// of each: pixel i covers [i * from / to, (i + 1) * from / to).
struct Tap {
    int source;
    // The weights of one destination pixel add up to 1 but for rounding, so a flat colour keeps
    // its value.
    float weight;
};
// Shrinking 5 to 2 gives a scale of 2.5: pixel 0 covers [0, 2.5) and takes sources 0, 1 and 2 with
// weights 0.4, 0.4 and 0.2; pixel 1 takes the other half of source 2.
std::vector<std::vector<Tap>> tapsOf(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * scale, end = (i + 1) * scale;
        for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
            const double cover = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            // Drops slivers that exist only because begin and end are rounded.
            if (cover > 1e-9) taps[static_cast<std::size_t>(i)].push_back({s, static_cast<float>(cover / scale)});
        }
    }
    return taps;
}

TextureImage halve(const TextureImage& src) {
    TextureImage dst;
    // A side already at 1 stays there while the other shrinks: 5x3 goes to 2x1, then 1x1.
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    const auto across = tapsOf(src.width, dst.width);
    const auto down = tapsOf(src.height, dst.height);
    // Across each source row first, then down the columns.
    std::vector<float> rows(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(src.height) * 4);
    // The sums stay in float between the two passes, so each level is rounded to bytes just once.
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < dst.width; ++x)
            for (const Tap& t : across[static_cast<std::size_t>(x)]) {
                const std::uint8_t* p = &src.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) +
                                                   static_cast<std::size_t>(t.source)) * 4];
                float* q = &rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) + static_cast<std::size_t>(x)) * 4];
                for (int c = 0; c < 4; ++c) q[c] += t.weight * static_cast<float>(p[c]);
            }
    dst.rgba.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height) * 4);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& t : down[static_cast<std::size_t>(y)]) {
                const float* p = &rows[(static_cast<std::size_t>(t.source) * static_cast<std::size_t>(dst.width) +
                                        static_cast<std::size_t>(x)) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += t.weight * p[c];
            }
            std::uint8_t* q = &dst.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) + static_cast<std::size_t>(x)) * 4];
            // Adding 0.5 before the floor rounds to nearest, and the clamp keeps the cast within a
            // byte.
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>(std::clamp(std::floor(sum[c] + 0.5f), 0.0f, 255.0f));
        }
    return dst;
}

} // namespace

std::vector<TextureImage> premultipliedMipChain(const TextureImage& image) {
    std::vector<TextureImage> levels;
    if (image.width <= 0 || image.height <= 0) return levels;
    levels.push_back(image);
    // This reference holds only until the next push_back, which may move the levels.
    std::vector<std::uint8_t>& px = levels.front().rgba;
    // Rounds to nearest in integers: colour 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
    // Alpha itself is unchanged.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((px[i + c] * px[i + 3] + 127) / 255);
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(halve(levels.back()));
    return levels;
}

} // namespace engine

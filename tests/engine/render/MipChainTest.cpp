// The mip levels of UI pictures made on the CPU: GL's level sizes down to 1x1, premultiplied
// colour, and each level the average of what it covers in the level above.
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using engine::premultipliedMipChain;
using engine::TextureImage;

namespace {

TextureImage filled(int w, int h, std::vector<std::uint8_t> pixel) {
    TextureImage image{w, h, {}};
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
    return image;
}

// One channel of a row of opaque grey pixels.
TextureImage greyRow(const std::vector<std::uint8_t>& values) {
    TextureImage image{static_cast<int>(values.size()), 1, {}};
    for (std::uint8_t v : values) image.rgba.insert(image.rgba.end(), {v, v, v, 255});
    return image;
}

TEST(MipChain, LevelsHaveGlSizesDownToOnePixel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {1, 1, {{1, 1}}},
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {96, 96, {{96, 96}, {48, 48}, {24, 24}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 7, {{1, 7}, {1, 3}, {1, 1}}},
        {286, 221, {{286, 221}, {143, 110}, {71, 55}, {35, 27}, {17, 13}, {8, 6}, {4, 3}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::vector<TextureImage> levels = premultipliedMipChain(filled(c.w, c.h, {10, 20, 30, 255}));
        ASSERT_EQ(levels.size(), c.sizes.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << "level " << i;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << "level " << i;
            EXPECT_EQ(levels[i].rgba.size(), static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
        }
    }
    EXPECT_TRUE(premultipliedMipChain(TextureImage{}).empty());
}

TEST(MipChain, AnEvenColourStaysAtEveryLevelPremultiplied) {
    struct Case {
        std::vector<std::uint8_t> pixel, expected;
    } cases[] = {
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 100, 50, 128}, {100, 50, 25, 128}}, // 200 * 128 / 255 = 100.4
        {{255, 255, 255, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        for (const TextureImage& level : premultipliedMipChain(filled(13, 6, c.pixel)))
            for (std::size_t i = 0; i < level.rgba.size(); ++i)
                ASSERT_EQ(level.rgba[i], c.expected[i % 4]) << level.width << "x" << level.height << " byte " << i;
}

TEST(MipChain, EachPixelIsTheAverageOfWhatItCoversAbove) {
    // An even side takes pixel pairs; an odd one three pixels, the outer two in part.
    struct Case {
        std::vector<std::uint8_t> row, halved;
    } cases[] = {
        {{0, 100, 200, 250}, {50, 225}},
        {{0, 1}, {1}}, // 0.5 rounds up
        {{0, 90, 180}, {90}},
        {{0, 0, 100, 200, 200}, {20, 180}},
    };
    for (const Case& c : cases) {
        const std::vector<TextureImage> levels = premultipliedMipChain(greyRow(c.row));
        ASSERT_GE(levels.size(), 2u);
        std::vector<std::uint8_t> got;
        for (std::size_t i = 0; i < levels[1].rgba.size(); i += 4) got.push_back(levels[1].rgba[i]);
        EXPECT_EQ(got, c.halved);
    }
    // 2x2 blocks: a transparent pixel brings no colour of its own into its opaque neighbour's.
    TextureImage edge{2, 2, {255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0}};
    const std::vector<TextureImage> levels = premultipliedMipChain(edge);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].rgba, (std::vector<std::uint8_t>{128, 0, 0, 128}));
}

TEST(MipChain, EveryLevelKeepsTheAverageColourOfTheOneAbove) {
    std::mt19937 random(7);
    for (auto [w, h] : {std::pair{64, 64}, std::pair{286, 221}, std::pair{37, 5}}) {
        TextureImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
        for (std::uint8_t& b : image.rgba) b = static_cast<std::uint8_t>(random() % 256);
        const std::vector<TextureImage> levels = premultipliedMipChain(image);
        auto mean = [](const TextureImage& level, int channel) {
            double sum = 0;
            for (std::size_t i = static_cast<std::size_t>(channel); i < level.rgba.size(); i += 4) sum += level.rgba[i];
            return sum / (level.width * level.height);
        };
        // The area average keeps the mean exactly; rounding each pixel moves it by at most half a step.
        for (int c = 0; c < 4; ++c)
            for (std::size_t i = 1; i < levels.size(); ++i)
                EXPECT_NEAR(mean(levels[i], c), mean(levels[i - 1], c), 0.5 + 1e-9)
                    << w << "x" << h << " level " << levels[i].width << "x" << levels[i].height << " channel " << c;
    }
}

} // namespace

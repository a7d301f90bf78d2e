#pragma once
// The window size of a test that takes the README's pictures: its own size, or the one
// ROADSIDE_SHOT_SIZE gives ("2400x1080") when the pictures are retaken for a phone or a tablet.
#include <glm/vec2.hpp>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

inline glm::ivec2 shotSize(glm::ivec2 usual) {
    int w = 0, h = 0;
    const char* s = std::getenv("ROADSIDE_SHOT_SIZE");
    if (s && std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240 && w <= 8192 && h <= 8192) return {w, h};
    return usual;
}

} // namespace testing_support

#pragma once
// The screen shape a touch layout is kept for: the nearest of the common landscape aspect
// ratios, so that every screen of one shape (the same canvas, see engine::Canvas) shares a
// layout and another shape keeps its own.
#include <string>

struct ScreenShape {
    const char* key;   // in the stored text: "20x9"
    const char* label; // for the player: "20:9"
    float ratio;       // long side over short side
};

// The shape of a screen of this size in pixels (either way round); 16:9 for an empty one.
const ScreenShape& screenShapeOf(int width, int height);

#pragma once
// The numbers the endless road is laid out by, shared by the world art and the game scene.
// The road runs along x. The world repeats exactly every distEndlees metres, so a relocation by
// that distance shows the same view; the markers sit one shift either side of the origin, so a
// shift past either lands the player between them.
#include <cstdint>

namespace content {

struct RoadsideLayout {
    float startX = -300.0f;      // the "startEndlees" marker
    float endX = 300.0f;         // the "endEndlees" marker
    // The relocation shift and the period of the world. The props are laid out for 300 m; another
    // period still repeats exactly, but features near the tile ends may crowd each other.
    float distEndlees = 300.0f;
    // Tiles of the world either side of the one centred on the origin: with 3, copies centred
    // at -900 ... +900 cover x in [-1050, 1050].
    int tilesEachSide = 3;
    // Draws each stretch's trees, rocks, fence and outbuildings from this seed; with 0 every
    // stretch looks alike.
    std::uint64_t dressingSeed = 0;
};

// The carriageway: two lanes on z in [-kRoadHalfWidth, kRoadHalfWidth], its top at kRoadTop.
constexpr float kRoadHalfWidth = 3.6f;
constexpr float kRoadTop = 0.06f;
// Gravel shoulders out to this distance from the road's centre line.
constexpr float kShoulderEdge = 5.2f;
// The ground is flat (y = 0) out to this distance from the road; dunes rise beyond it.
constexpr float kFlatGroundEdge = 55.0f;
// Free height under the crouch obstacle: a standing player does not fit, a crouching one does
// (the crouched capsule with its skin and step lift needs about 1.3 m).
constexpr float kCrouchClearance = 1.4f;

} // namespace content
